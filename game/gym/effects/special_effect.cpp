#include "game/gym/effects/special_effect.h"

bool TSpecialEffect::Update(float dt) {
  (void)dt;
  return false;
}
void TSpecialEffect::Draw(float scale, const TVec2* position) {
  (void)scale;
  (void)position;
}
void TSpecialEffect::SetFade(float alpha) { (void)alpha; }
void TSpecialEffect::SetVelocity(float speed) { (void)speed; }
void TSpecialEffect::FadeOut(float seconds) { fadeLength_ = fadeLeft_ = seconds; }
void TSpecialEffect::SetDuration(float seconds) { duration_ = timeLeft_ = seconds; }
float TSpecialEffect::CurrentAlpha() const { return alpha_; }
float TSpecialEffect::Progress() const { return 1.0f; }
TVec2 TSpecialEffect::DrawPoint(const TVec2* position) const { return position ? *position : position_; }
float TSpecialEffect::LinearScale(float scale) const { return scale; }
