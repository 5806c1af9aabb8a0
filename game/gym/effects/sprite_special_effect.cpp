#include "game/gym/effects/sprite_special_effect.h"

#include "core/render/texture.h"

bool TSpriteSpecialEffect::Update(float dt) { return TSpecialEffect::Update(dt); }
void TSpriteSpecialEffect::Draw(float scale, const TVec2* position) { TSpecialEffect::Draw(scale, position); }
float TSpriteSpecialEffect::CurrentScale(float scale) const { return scale; }
