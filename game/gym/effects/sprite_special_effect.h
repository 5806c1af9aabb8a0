#pragma once
// TSpriteSpecialEffect: an image that turns, moves, scales (or pulses) and fades.

#include <memory>

#include "game/gym/effects/special_effect.h"

class TTexture;

class TSpriteSpecialEffect : public TSpecialEffect {
 public:
  bool Update(float dt) override;
  void Draw(float scale, const TVec2* position) override;
  // The scale drawn now: pulsing around start and end, or moving from start to end.
  float CurrentScale(float scale) const;

  std::shared_ptr<TTexture> texture_;
};
