#include "game/gym/effects/special_effect.h"

#include <cmath>

bool TSpecialEffect::Update(float dt) {
  if (fadeLength_ >= 0) {
    fadeLeft_ -= dt;
    if (fadeLeft_ < 0) return false;
  }
  if (followedPosition_) position_ = *followedPosition_;
  if (pulseInterval_ > 0) pulseClock_ += dt;
  timeLeft_ -= dt;
  return !(HasDuration() && timeLeft_ <= 0);
}

void TSpecialEffect::Draw(float, const TVec2*) {}

void TSpecialEffect::SetFade(float) {}

void TSpecialEffect::SetVelocity(float speed) {
  if (std::fabs(speed) <= 0.0001f) return;
  TVec2 direction = target_ - position_;
  const float distance = direction.Length();
  direction.Normalize();
  velocity_ = direction * speed;
  SetDuration(distance / speed);
}

void TSpecialEffect::FadeOut(float seconds) { fadeLength_ = fadeLeft_ = seconds; }

void TSpecialEffect::SetDuration(float seconds) { duration_ = timeLeft_ = seconds; }

float TSpecialEffect::Progress() const { return HasDuration() ? 1.0f - timeLeft_ / duration_ : 1.0f; }

bool TSpecialEffect::IsFadingOut() const {
  return fadeLength_ >= 0 || (HasDuration() && fadeOutPoint_ < Progress() && fadeOutPoint_ < 1.0f);
}

float TSpecialEffect::CurrentAlpha() const {
  if (HasDuration() && timeLeft_ <= 0) return 0.0f;
  float alpha = alpha_;
  // The lifetime fade needs a lifetime, and a fade-out share below the whole of it.
  const float fadeSpan = duration_ - duration_ * fadeOutPoint_;
  if (HasDuration() && fadeOutPoint_ < Progress() && fadeSpan > 0) alpha *= timeLeft_ / fadeSpan;
  if (fadeLength_ >= 0) alpha *= fadeLength_ > 0 ? fadeLeft_ / fadeLength_ : 0.0f;
  return alpha;
}

TVec2 TSpecialEffect::DrawPoint(const TVec2* position) const {
  TVec2 point = position ? *position : position_;
  if (useOffset_) point += offset_;
  return point;
}

float TSpecialEffect::LinearScale(float scale) const {
  // Without a lifetime the piece keeps its start scale.
  if (!HasDuration()) return scale * startScale_;
  return scale * (endScale_ - (endScale_ - startScale_) * timeLeft_ / duration_);
}
