#pragma once
// TParticleSpecialEffect: a particle system run from a particle script, drawn at the
// piece's point; the piece ends when the system reports it is done.

#include <memory>

#include "game/gym/effects/special_effect.h"

class TLuaParticleSystem;

class TParticleSpecialEffect : public TSpecialEffect {
 public:
  TParticleSpecialEffect();
  ~TParticleSpecialEffect() override;

  bool Update(float dt) override;
  void Draw(float scale, const TVec2* position) override;
  void SetFade(float alpha) override;
  // Replaces the particle system by one loaded from `script`; false when it does not load.
  bool LoadScript(const str& script);

  std::unique_ptr<TLuaParticleSystem> system_;
};
