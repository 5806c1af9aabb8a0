#include "core/sprite/text_sprite.h"

#include <cmath>
#include <numbers>

#include "core/render/texture.h"
#include "core/ui/text_block.h"

namespace {

constexpr int kDefaultFontSize = 10;

}  // namespace

TTextSprite::TTextSprite(int width, int height, int layer)
    : TSprite(layer),
      boxWidth_(width),
      boxHeight_(height),
      block_(TTextBlock::Create(str(""), width, height, 0, "__DEFAULT", kDefaultFontSize, TColor(0, 0, 0, 1))) {
  // Sprites move and scale smoothly: the text keeps its layout at every scale.
  block_->SetScaledDrawing(true);
}

TTextSprite::~TTextSprite() = default;

std::shared_ptr<TTextSprite> TTextSprite::Create(int width, int height, int alignment, const str& fontName,
                                                 int fontSize, const TColor& color, int layer) {
  auto sprite = std::make_shared<TTextSprite>(width, height, layer);
  sprite->SetColor(color);
  if (alignment != 0) sprite->SetAlignment(alignment);
  if (fontName.length() > 0) sprite->SetFont(fontName);
  sprite->SetFontSize(fontSize);
  return sprite;
}

void TTextSprite::SetText(const str& text) { block_->SetText(text); }
str TTextSprite::GetText() const { return block_->GetText(); }
void TTextSprite::SetColor(const TColor& color) { block_->SetColor(color); }
void TTextSprite::SetOutline(float size, const TColor& color) { block_->SetOutline(size, color); }
void TTextSprite::SetFont(const str& name) { block_->SetFont(name.c_str()); }
void TTextSprite::SetFontSize(int size) { block_->SetFontSize(size); }

void TTextSprite::SetAlignment(int flags) {
  alignment_ = flags;
  block_->SetFlags(flags);
  UpdateAnchor();
}

void TTextSprite::SetBoxSize(int width, int height) {
  boxWidth_ = width;
  boxHeight_ = height;
  block_->SetSize(width, height);
  UpdateAnchor();
}

void TTextSprite::UpdateAnchor() {
  const float width = static_cast<float>(boxWidth_), height = static_cast<float>(boxHeight_);
  anchor_.x = (alignment_ & TTextBlock::kCenterX) ? width / 2 : (alignment_ & TTextBlock::kAlignRight) ? width : 0;
  anchor_.y = (alignment_ & TTextBlock::kCenterY) ? height / 2 : (alignment_ & TTextBlock::kAlignBottom) ? height : 0;
}

void TTextSprite::Draw(const TDrawSpec& parent, int depth) {
  if (!IsVisible()) return;
  const TDrawSpec spec = TDrawSpec::Combine(spec_, parent);
  std::vector<std::shared_ptr<TSprite>> children;
  if (depth != 0) children = GetChildren();
  size_t next = 0;
  for (; next < children.size() && children[next]->GetLayer() < 0; ++next)
    if (!children[next]->IsDrawnLater()) children[next]->Draw(spec, depth - 1);
  if (GetTexture()) GetTexture()->Draw(spec);
  DrawText(spec);
  for (; next < children.size(); ++next)
    if (!children[next]->IsDrawnLater()) children[next]->Draw(spec, depth - 1);
}

void TTextSprite::DrawText(const TDrawSpec& spec) {
  const TMat3& m = spec.transform;
  const TVec2 position(m.At(2, 0) - anchor_.x, m.At(2, 1) - anchor_.y);
  const float scale = std::sqrt(m.At(0, 0) * m.At(0, 0) + m.At(0, 1) * m.At(0, 1) + m.At(0, 2) * m.At(0, 2));
  const float degrees = std::atan2(m.At(0, 1), m.At(0, 0)) / (2 * std::numbers::pi_v<float>) * 360.0f;
  // A sprite animated through scale 0 (or a broken or absurd transform) draws no text.
  if (!IsDrawableTextPlacement(position, scale)) return;
  block_->SetRotation(degrees, static_cast<int>(anchor_.x), static_cast<int>(anchor_.y));
  block_->Draw(position, boxHeight_, scale, lineGap_, spec.alpha, nullptr);
}

TRect TTextSprite::GetRect(const TDrawSpec& parent, int depth) { return TSprite::GetRect(parent, depth); }

bool TTextSprite::HitTest(int x, int y, const TDrawSpec& parent, int alphaThreshold, int depth) {
  (void)alphaThreshold;
  const TRect rect = GetRect(parent, depth);
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}
