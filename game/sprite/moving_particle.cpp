#include "game/sprite/moving_particle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/asset_source/game_asset_source.h"
#include "core/ui/text_block.h"
#include "game/sprite/game_text_sprite.h"

const char* const kFloatingTextFont = "fonts/rounded_sans.mvec";

namespace {

// Positions stay within +-2^24, where every whole pixel is exact as a float: no speed
// carries a particle past it, however far it flies.
constexpr int64_t kFarthest = int64_t{1} << 24;

// One axis of a step: `distance` pixels toward the target, never past it.
int32_t Approach(int32_t from, int32_t to, int64_t distance) {
  int64_t at = from;
  if (from < to) at = std::min<int64_t>(at + distance, to);
  if (from > to) at = std::max<int64_t>(at - distance, to);
  return static_cast<int32_t>(std::clamp<int64_t>(at, -kFarthest, kFarthest));
}

// The whole pixels of a carried distance, bounded so the sum above cannot overflow.
int64_t WholePixels(float carried) {
  constexpr float kReach = 4294967296.0f;  // 2^32
  if (std::isnan(carried)) return 0;
  return static_cast<int64_t>(std::clamp(carried, -kReach, kReach));
}

}  // namespace

TMovingParticle::TMovingParticle(int layer) : TBrellumSprite(layer) {}

std::shared_ptr<TMovingParticle> TMovingParticle::Create(int layer) { return std::make_shared<TMovingParticle>(layer); }

void TMovingParticle::SetPositionInt(int x, int y) {
  SetPosition(static_cast<float>(x), static_cast<float>(y), kAnchorDefault);
}

void TMovingParticle::SetImage(const str& textureName, int targetX, int targetY, float speed) {
  SetTexture(LoadGameTexture(textureName));
  target_ = TGamePoint{targetX, targetY};
  speed_ = speed;
}

void TMovingParticle::SetFloatingText(const str& text, int targetX, int targetY, float speed, int fontSize,
                                      int boxWidth, const TColor& color, int alignment) {
  const int length = static_cast<int>(text.length());
  const int lines = length > 20 ? 3 : length > 5 ? 2 : 1;
  if (text_) RemoveChild(text_);
  text_ = KRTTextSprite::Create(0);
  AddChild(text_);
  text_->SetDefaultAnchor(kAnchorCentre);
  text_->SetText(text, boxWidth, (fontSize + 5) * lines, alignment, str(kFloatingTextFont), fontSize, color);
  // Wrapped in a narrow box it may take more lines than its length suggests: the box grows to
  // hold them all, as lines past its bottom are not drawn.
  if (const TTextBlock* block = text_->GetBlock(); block && block->GetTotalHeight() > (fontSize + 5) * lines)
    text_->SetText(text, boxWidth, block->GetTotalHeight(), alignment, str(kFloatingTextFont), fontSize, color);
  target_ = TGamePoint{targetX, targetY};
  speed_ = speed;
}

void TMovingParticle::StartBounce(int x, int y, int durationMs) {
  bounceA_ = TGamePoint{x, y};
  bounceB_ = target_;
  bounceLeftMs_ = durationMs;
  bouncing_ = true;
  SetPosition(static_cast<float>(x), static_cast<float>(y), kAnchorDefault);
}

TGamePoint TMovingParticle::CurrentPoint() {
  TRect rect = text_ ? text_->GetScreenBounds(-1) : GetBounds(-1);
  // Without a picture or children the bounds are empty: the stored corner is the place.
  if (!text_ && rect.right < rect.left) return GetPosition();
  return TGamePoint{rect.left, rect.top};
}

void TMovingParticle::FadeOut(int durationMs) {
  fadeTotalMs_ = std::max(durationMs, 1);
  fadeLeftMs_ = fadeTotalMs_;
  GetSpec().alpha = 1.0f;
}

bool TMovingParticle::Step(int elapsedMs) {
  if (fadeTotalMs_ > 0) {
    fadeLeftMs_ -= std::max(elapsedMs, 0);
    GetSpec().alpha = static_cast<float>(std::max(fadeLeftMs_, 0)) / static_cast<float>(fadeTotalMs_);
    return fadeLeftMs_ > 0;
  }
  const TGamePoint from = CurrentPoint();
  carry_.x += speed_;
  carry_.y += speed_;
  const float stepX = std::trunc(carry_.x), stepY = std::trunc(carry_.y);
  carry_.x -= stepX;
  carry_.y -= stepY;
  const TGamePoint to{Approach(from.x, target_.x, WholePixels(stepX)), Approach(from.y, target_.y, WholePixels(stepY))};
  SetPosition(static_cast<float>(to.x), static_cast<float>(to.y), kAnchorDefault);
  if (!bouncing_) return !(to == target_);
  if (bounceLeftMs_ < 1) return false;
  if (to == bounceA_)
    target_ = bounceB_;
  else if (to == bounceB_)
    target_ = bounceA_;
  bounceLeftMs_ -= elapsedMs;
  return true;
}
