#pragma once
// TSoundSpecialEffect: a sound started once on the first update and then left to the sound
// system; the piece itself lives for its duration (5 seconds unless the script says).

#include <memory>

#include "game/gym/effects/special_effect.h"

class TSound;

class TSoundSpecialEffect : public TSpecialEffect {
 public:
  static constexpr float kDefaultDuration = 5.0f;

  TSoundSpecialEffect();
  bool Update(float dt) override;

  std::shared_ptr<TSound> sound_;
  bool played_ = false;
  bool looping_ = false;
};
