#include "game/sprite/brellum_anim_sprite.h"

#include "core/render/animated_texture.h"
#include "game/sprite/brellum_sprite.h"

TBrellumAnimSprite::TBrellumAnimSprite(int layer) : TAnimatedSprite(layer) {}

std::shared_ptr<TBrellumAnimSprite> TBrellumAnimSprite::Create(int layer) {
  return std::make_shared<TBrellumAnimSprite>(layer);
}

bool TBrellumAnimSprite::HitTest(const TGamePoint& point) { return (void)point, false; }

void TBrellumAnimSprite::SetPosition(float x, float y, int anchor) {
  PlaceAnchored(*this, position_, x, y, anchor == kAnchorDefault ? defaultAnchor_ : anchor, GetWidth(), GetHeight());
}

TGamePoint TBrellumAnimSprite::GetPosition() const {
  return TGamePoint{static_cast<int32_t>(position_.x), static_cast<int32_t>(position_.y)};
}

TRect TBrellumAnimSprite::GetBounds(int depth) { return NeutralBounds(*this, depth); }

TRect TBrellumAnimSprite::GetScreenBounds(int depth) { return MovedByParent(*this, GetBounds(depth)); }

int TBrellumAnimSprite::MeasuredFrame() const {
  const TAnimatedTexture* animation = GetAnimation();
  if (!animation) return -1;
  const int frame = GetFrame();
  if (frame >= 0 && frame < animation->GetNumFrames()) return frame;
  return animation->GetCurrentFrame();
}

int TBrellumAnimSprite::GetHeight() const {
  const TAnimationFrame* frame = GetAnimation() ? GetAnimation()->GetFrame(MeasuredFrame()) : nullptr;
  return frame ? frame->h : 0;
}

int TBrellumAnimSprite::GetWidth() const {
  const TAnimationFrame* frame = GetAnimation() ? GetAnimation()->GetFrame(MeasuredFrame()) : nullptr;
  return frame ? frame->w : 0;
}
