#include "game/gym/machines/color_match_counter.h"

#include <algorithm>

#include "core/base/str.h"
#include "core/render/draw_spec.h"
#include "core/sprite/text_sprite.h"
#include "core/ui/text_block.h"

namespace {
constexpr const char* kFont = "fonts/rounded_sans.mvec";
// The white count stands on light floors and mats as well as on dark strips: a dark rim
// around each character keeps it readable on all of them.
constexpr float kOutlineSize = 2.0f;
const TColor kOutlineColor{0.1f, 0.08f, 0.12f, 1.0f};
}  // namespace

void TColorMatchCounter::Build(TSprite& parent, int x, int y) {
  if (text_ && text_->GetParent()) text_->GetParent()->RemoveChild(text_);
  text_ = TTextSprite::Create(400, 38, 0, kFont, 17, TColor{1, 1, 1, 1}, 1);
  text_->SetOutline(kOutlineSize, kOutlineColor);
  // Drawn above the objects of the gym (see TSprite::SetDrawnLater), so that none hides it.
  text_->SetDrawnLater(true);
  text_->SetText("X1");
  parent.AddChild(text_);
  text_->SetSpec(TDrawSpec(TVec2{static_cast<float>(x), static_cast<float>(y)}, 1.0f, 1.0f, 0));
  text_->SetVisible(false);
}

void TColorMatchCounter::Add() {
  count_ = std::min(count_ + 1, kMax);
  if (text_) {
    text_->SetText(str::Format(" x%d", std::min(count_ + 1, kMax)));
    text_->SetVisible(!outOfUse_);
  }
}

TRect TColorMatchCounter::Place() const {
  if (!text_) return TRect(0, 0, 0, 0);
  TRect line;
  text_->GetBlock()->GetBounds(line, 1.0f);
  const TVec2 at = text_->GetSpec().transform.Transform(TVec2{0, 0}) - text_->GetOrigin();
  const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
  return TRect(x + line.left, y + line.top, x + line.right, y + line.bottom);
}

void TColorMatchCounter::Reset() {
  count_ = 0;
  if (text_) text_->SetVisible(false);
}

void TColorMatchCounter::SetOutOfUse(bool outOfUse) {
  outOfUse_ = outOfUse;
  if (text_) text_->SetVisible(count_ > 0 && !outOfUse_);
}
