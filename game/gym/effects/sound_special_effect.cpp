#include "game/gym/effects/sound_special_effect.h"

#include "core/sound/sound.h"

TSoundSpecialEffect::TSoundSpecialEffect() { SetDuration(kDefaultDuration); }

bool TSoundSpecialEffect::Update(float dt) {
  if (!sound_) return false;
  const bool alive = TSpecialEffect::Update(dt);
  if (!played_) {
    sound_->Play(looping_);
    played_ = true;
  }
  return alive;
}
