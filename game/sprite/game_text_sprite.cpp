#include "game/sprite/game_text_sprite.h"

#include <cmath>

#include "core/render/texture.h"
#include "core/ui/text_block.h"

KRTTextSprite::KRTTextSprite(int layer) : TBrellumSprite(layer) {}

KRTTextSprite::~KRTTextSprite() = default;

std::shared_ptr<KRTTextSprite> KRTTextSprite::Create(int layer) { return std::make_shared<KRTTextSprite>(layer); }

void KRTTextSprite::SetText(const str& text, int boxWidth, int boxHeight, int alignment, const str& fontName,
                            int fontSize, const TColor& color) {
  block_.reset(TTextBlock::Create(text, boxWidth, boxHeight, alignment, fontName.c_str(), fontSize, color));
  boxSize_ = TVec2(static_cast<float>(boxWidth), static_cast<float>(boxHeight));
}

void KRTTextSprite::SetString(const str& text) {
  if (block_ && !(block_->GetText() == text)) block_->SetText(text);
}

str KRTTextSprite::GetString() const { return block_ ? block_->GetText() : str(""); }

TRect KRTTextSprite::GetTextRect() const {
  const TGamePoint at = GetPosition();
  return TRect(at.x, at.y, at.x + static_cast<int>(boxSize_.x), at.y + static_cast<int>(boxSize_.y));
}

TRect KRTTextSprite::GetScreenBounds(int depth) {
  (void)depth;
  return MovedByParent(*this, GetTextRect());
}

TRect KRTTextSprite::GetLinesBounds() {
  const TRect box = GetScreenBounds(-1);
  if (!block_) return box;
  TRect lines;
  block_->GetBounds(lines, 1.0f);
  return TRect(box.left + lines.left, box.top + lines.top, box.left + lines.right, box.top + lines.bottom);
}

TRect KRTTextSprite::BoxAt(const TMat3& transform) const {
  TRect rect(static_cast<int>(transform.At(2, 0)), static_cast<int>(transform.At(2, 1)), 0, 0);
  rect.right = rect.left + static_cast<int>(boxSize_.x);
  rect.bottom = rect.top + static_cast<int>(boxSize_.y);
  int dx = 0, dy = 0;
  AnchorShift(defaultAnchor_, rect.Width(), rect.Height(), &dx, &dy);
  return TRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

TRect KRTTextSprite::GetDrawnLinesBounds(const TDrawSpec& parent) const {
  if (!block_) return TRect(0, 0, 0, 0);
  const TRect box = BoxAt(TDrawSpec::Combine(spec_, parent).transform);
  TRect lines;
  block_->GetBounds(lines, 1.0f);
  return TRect(box.left + lines.left, box.top + lines.top, box.left + lines.right, box.top + lines.bottom);
}

void KRTTextSprite::Draw(const TDrawSpec& parent, int depth) {
  if (!IsVisible()) return;
  const TDrawSpec spec = TDrawSpec::Combine(spec_, parent);
  const TMat3& m = spec.transform;
  const TVec2 at(m.At(2, 0), m.At(2, 1));
  const float scale = std::sqrt(m.At(0, 0) * m.At(0, 0) + m.At(0, 1) * m.At(0, 1) + m.At(0, 2) * m.At(0, 2));
  // A broken or absurd transform (NaN, infinity, a text thrown past any screen) draws no text.
  if (block_ && IsDrawableTextPlacement(at, scale)) {
    const TRect rect = BoxAt(m);
    DrawTextBlock(block_.get(), rect, scale, 0, spec.alpha, nullptr);
    drawnRect_ = rect;
  }
  TSprite::Draw(parent, depth);
}
