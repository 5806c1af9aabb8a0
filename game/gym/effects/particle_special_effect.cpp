#include "game/gym/effects/particle_special_effect.h"

#include "core/particle/lua_particle_system.h"

TParticleSpecialEffect::TParticleSpecialEffect() = default;
TParticleSpecialEffect::~TParticleSpecialEffect() = default;

bool TParticleSpecialEffect::LoadScript(const str& script) {
  system_ = std::make_unique<TLuaParticleSystem>();
  name_ = script;
  return system_->Load(script);
}

bool TParticleSpecialEffect::Update(float dt) {
  const bool alive = TSpecialEffect::Update(dt);
  position_ += velocity_ * dt;
  // A piece that never got a particle system has nothing to show.
  if (!system_) return false;
  system_->Update(static_cast<int>(dt * 1000.0f));
  return alive && !system_->IsDone();
}

void TParticleSpecialEffect::SetFade(float alpha) {
  if (system_) system_->SetAlpha(alpha);
}

void TParticleSpecialEffect::Draw(float, const TVec2* position) {
  if (!system_ || (HasDuration() && timeLeft_ <= 0)) return;
  SetFade(CurrentAlpha());
  system_->Draw(TVec3(DrawPoint(position), 0.0f));
}
