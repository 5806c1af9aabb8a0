#include "game/gym/machines/task_badge.h"

#include "game/sprite/moving_particle.h"
#include "game/sprite/state_anim.h"

int HeroineTaskCount(TGame* game) {
  (void)game;
  return 0;
}

std::shared_ptr<TMovingParticle> AttachBadgeNumber(TBrellumStateAnim& badge, int number) {
  (void)badge;
  (void)number;
  return nullptr;
}
