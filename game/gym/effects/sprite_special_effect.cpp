#include "game/gym/effects/sprite_special_effect.h"

#include <cmath>

#include "core/render/texture.h"

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
}

bool TSpriteSpecialEffect::Update(float dt) {
  const bool alive = TSpecialEffect::Update(dt);
  rotation_ += rotationSpeed_ * dt;
  position_ += velocity_ * dt;
  return alive;
}

float TSpriteSpecialEffect::CurrentScale(float scale) const {
  if (pulseInterval_ > 0)
    return scale * (startScale_ + (endScale_ - startScale_) * 0.5f * std::sin(pulseClock_ / pulseInterval_));
  return LinearScale(scale);
}

void TSpriteSpecialEffect::Draw(float scale, const TVec2* position) {
  if (!texture_ || (HasDuration() && timeLeft_ <= 0)) return;
  const TVec2 point = DrawPoint(position);
  texture_->DrawAt(point.x, point.y, CurrentAlpha(), CurrentScale(scale), rotation_ * kRadiansPerDegree);
}
