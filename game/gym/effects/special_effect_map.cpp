#include "game/gym/effects/special_effect_map.h"

#include "game/gym/effects/effect_launch_spec.h"
#include "game/gym/effects/special_effect.h"

TSpecialEffectMap::TSpecialEffectMap() = default;
TSpecialEffectMap::~TSpecialEffectMap() = default;

int32_t TSpecialEffectMap::PlayScript(const str& fileName, const EffectLaunchSpec* launch) {
  (void)fileName;
  (void)launch;
  return 0;
}
void TSpecialEffectMap::UpdateAll(float dt) { (void)dt; }
void TSpecialEffectMap::DrawAll(float scale, const TVec2* position) {
  (void)scale;
  (void)position;
}
void TSpecialEffectMap::FadeOutGroup(int32_t groupId, float seconds) {
  (void)groupId;
  (void)seconds;
}
void TSpecialEffectMap::Clear() { effects_.clear(); }
TSpecialEffect* TSpecialEffectMap::Find(int32_t id) const {
  auto it = effects_.find(id);
  return it == effects_.end() ? nullptr : it->second.get();
}
int32_t TSpecialEffectMap::GetIdCounter() { return 0; }
void TSpecialEffectMap::SetIdCounter(int32_t value) { (void)value; }
