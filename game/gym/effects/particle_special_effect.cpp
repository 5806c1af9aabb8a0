#include "game/gym/effects/particle_special_effect.h"

#include "core/particle/lua_particle_system.h"

TParticleSpecialEffect::TParticleSpecialEffect() = default;
TParticleSpecialEffect::~TParticleSpecialEffect() = default;
bool TParticleSpecialEffect::Update(float dt) { return TSpecialEffect::Update(dt); }
void TParticleSpecialEffect::Draw(float scale, const TVec2* position) { TSpecialEffect::Draw(scale, position); }
void TParticleSpecialEffect::SetFade(float alpha) { (void)alpha; }
bool TParticleSpecialEffect::LoadScript(const str& script) {
  (void)script;
  return false;
}
