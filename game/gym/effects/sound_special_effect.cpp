#include "game/gym/effects/sound_special_effect.h"

#include "core/sound/sound.h"

TSoundSpecialEffect::TSoundSpecialEffect() { SetDuration(kDefaultDuration); }
bool TSoundSpecialEffect::Update(float dt) { return TSpecialEffect::Update(dt); }
