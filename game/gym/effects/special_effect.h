#pragma once
// TSpecialEffect: one live piece of a special effect (an image, a text, a particle system
// or a sound) with the timing every piece shares: a lifetime, a fade-out share at the end
// of it, an explicit fade started by the owner, a point it may follow, a velocity toward a
// target, rotation, start and end scale, and a pulse clock.

#include "core/base/str.h"
#include "core/base/vector.h"

class TSpecialEffect {
 public:
  TSpecialEffect() = default;
  virtual ~TSpecialEffect() = default;
  TSpecialEffect(const TSpecialEffect&) = delete;
  TSpecialEffect& operator=(const TSpecialEffect&) = delete;

  // Advances the piece by dt seconds; false once it is over and may be deleted.
  virtual bool Update(float dt);
  // Draws the piece at `position`, or at its own position when null.
  virtual void Draw(float scale, const TVec2* position);
  virtual void SetFade(float alpha);

  // Heads for the target at `speed` pixels per second and lives as long as that takes;
  // speeds of 0.0001 or less change nothing.
  void SetVelocity(float speed);
  // Starts fading the whole piece out over `seconds`.
  void FadeOut(float seconds);
  void SetDuration(float seconds);
  // The alpha the piece is drawn with now, after its lifetime fade and any explicit fade;
  // 0 when its time is up.
  float CurrentAlpha() const;
  // How far through its life the piece is, 0 to 1 (1 without a duration).
  float Progress() const;
  // Where the piece is drawn: `position` or its own, plus its offset when that is used.
  TVec2 DrawPoint(const TVec2* position) const;
  // The scale between start and end by the time left (end without a duration).
  float LinearScale(float scale) const;
  bool HasDuration() const { return duration_ > 0; }
  // On its way out: the owner's fade or the fade at the end of its lifetime has begun.
  bool IsFadingOut() const;
  // It goes by itself (a lifetime, or a fade begun); one without stays until it is faded.
  bool WillGo() const { return HasDuration() || fadeLength_ >= 0; }

  str name_;
  float duration_ = -1.0f;
  float timeLeft_ = -1.0f;
  float fadeOutPoint_ = 0.0f;
  TVec2 position_{0, 0};
  TVec2 target_{0, 0};
  TVec2 offset_{0, 0};
  bool useOffset_ = false;
  const TVec2* followedPosition_ = nullptr;
  float alpha_ = 1.0f;
  float rotation_ = 0.0f;
  float rotationSpeed_ = 0.0f;
  float startScale_ = 1.0f;
  float endScale_ = 1.0f;
  TVec2 velocity_{0, 0};
  float pulseInterval_ = -1.0f;
  float pulseClock_ = 0.0f;
  float fadeLength_ = -1.0f;
  float fadeLeft_ = -1.0f;
};
