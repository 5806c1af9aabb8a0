#include "game/gym/effects/text_special_effect.h"

#include <algorithm>

#include "core/ui/text_block.h"

TTextSpecialEffect::TTextSpecialEffect() = default;
TTextSpecialEffect::~TTextSpecialEffect() = default;

bool TTextSpecialEffect::Update(float dt) {
  const bool alive = TSpecialEffect::Update(dt);
  rotation_ += rotationSpeed_ * dt;
  position_ += velocity_ * dt;
  return alive;
}

str TTextSpecialEffect::BuildMarkup() const {
  if (outlineSize_ <= 0) return text_;
  // A script's colour past 0 to 1 (or NaN) stops at the nearest end.
  const auto component = [](float value) {
    return static_cast<unsigned>(value > 0.0f ? std::min(value, 1.0f) * 255.0f : 0.0f);
  };
  return str::Format("<outline color='%.2x%.2x%.2x' size='%d'>", component(outlineColor_.r),
                     component(outlineColor_.g), component(outlineColor_.b), outlineSize_) +
         text_ + "</outline>";
}

void TTextSpecialEffect::BuildBlock(const str& font) {
  block_.reset(TTextBlock::Create(BuildMarkup(), kBoxWidth, kBoxHeight, TTextBlock::kCenterX | TTextBlock::kCenterY,
                                  font.length() > 0 ? font.c_str() : nullptr, fontSize_, color_));
}

TVec2 TTextSpecialEffect::BoxCorner(const TVec2& point, float textScale) const {
  // At scale 1 this is the point less half the box, the text being centred in it.
  TRect across, down;
  block_->GetBounds(across, textScale);
  block_->GetBounds(down, 1.0f);
  return TVec2(point.x - static_cast<float>(across.left + across.right) / 2,
               point.y - textScale * static_cast<float>(down.top + down.bottom) / 2);
}

TRect TTextSpecialEffect::ScreenBounds(float textScale) const {
  const TVec2 point = DrawPoint(nullptr);
  // A text at an absurd scale or place is not drawn, so it covers nothing.
  if (!block_ || !IsDrawableTextPlacement(point, textScale)) return TRect(0, 0, 0, 0);
  const TVec2 corner = BoxCorner(point, textScale);
  TRect across, down;
  block_->GetBounds(across, textScale);
  block_->GetBounds(down, 1.0f);
  return TRect(static_cast<int>(corner.x) + across.left, static_cast<int>(corner.y + textScale * down.top),
               static_cast<int>(corner.x) + across.right, static_cast<int>(corner.y + textScale * down.bottom));
}

void TTextSpecialEffect::Draw(float scale, const TVec2* position) {
  if (!block_ || (HasDuration() && timeLeft_ <= 0)) return;
  const TVec2 point = DrawPoint(position);
  const float textScale = LinearScale(scale);
  // A script's infinite or absurd scale or place draws nothing.
  if (!IsDrawableTextPlacement(point, textScale)) return;
  if (rotation_ != 0) block_->SetRotation(rotation_, kBoxWidth / 2, kBoxHeight / 2);
  const TVec2 corner = BoxCorner(point, textScale);
  const int left = static_cast<int>(corner.x);
  const int top = static_cast<int>(corner.y);
  DrawTextBlock(block_.get(), TRect(left, top, left + kBoxWidth, top + kBoxHeight), textScale, 0, CurrentAlpha(),
                nullptr);
}
