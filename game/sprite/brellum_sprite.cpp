#include "game/sprite/brellum_sprite.h"

#include "core/render/texture.h"

TRect NeutralBounds(TSprite& sprite, int depth) { return sprite.GetRect(TDrawSpec(), depth); }

TRect MovedByParent(const TSprite& sprite, TRect bounds) {
  const TSprite* parent = sprite.GetParent();
  if (!parent) return bounds;
  const int dx = static_cast<int>(parent->GetSpec().transform.At(2, 0));
  const int dy = static_cast<int>(parent->GetSpec().transform.At(2, 1));
  return TRect(bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy);
}

void PlaceAnchored(TSprite& sprite, TVec2& position, float x, float y, int anchor, int width, int height) {
  TVec2 topLeft;
  if (AnchoredTopLeft(x, y, anchor, static_cast<float>(width), static_cast<float>(height), &topLeft))
    position = topLeft;
  TDrawSpec& spec = sprite.GetSpec();
  spec.flags |= TDrawSpec::kOrigin;
  spec.transform.Set(2, 0, position.x);
  spec.transform.Set(2, 1, position.y);
}

TBrellumSprite::TBrellumSprite(int layer) : TSprite(layer) {}

std::shared_ptr<TBrellumSprite> TBrellumSprite::Create(int layer) { return std::make_shared<TBrellumSprite>(layer); }

bool TBrellumSprite::HitTest(const TGamePoint& point) {
  const TRect rect = GetBounds(-1);
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void TBrellumSprite::SetPosition(float x, float y, int anchor) {
  PlaceAnchored(*this, position_, x, y, anchor == kAnchorDefault ? defaultAnchor_ : anchor, GetWidth(), GetHeight());
}

TGamePoint TBrellumSprite::GetPosition() const {
  return TGamePoint{static_cast<int32_t>(position_.x), static_cast<int32_t>(position_.y)};
}

TRect TBrellumSprite::GetBounds(int depth) { return NeutralBounds(*this, depth); }

TRect TBrellumSprite::GetScreenBounds(int depth) { return MovedByParent(*this, GetBounds(depth)); }

int TBrellumSprite::GetHeight() const { return GetTexture() ? GetTexture()->GetHeight() : 0; }
int TBrellumSprite::GetWidth() const { return GetTexture() ? GetTexture()->GetWidth() : 0; }
