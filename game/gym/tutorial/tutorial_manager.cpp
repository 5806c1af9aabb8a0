#include "game/gym/tutorial/tutorial_manager.h"

#include "core/base/log.h"

KRTutorialManager::KRTutorialManager() = default;
KRTutorialManager::~KRTutorialManager() = default;

bool KRTutorialManager::Load(int venue, int level) {
  DebugLog("Level %d.%d: no tutorial", venue, level);
  return false;
}

void KRTutorialManager::Update(int32_t) {}

bool KRTutorialManager::OnMouseDown(const TWindowPoint&) { return true; }
bool KRTutorialManager::OnMouseUp(const TWindowPoint&) { return true; }
bool KRTutorialManager::OnMouseMove(const TWindowPoint&) { return true; }

void KRTutorialManager::PlaceArrows(std::shared_ptr<TSprite> leftTarget, std::shared_ptr<TSprite> downTarget) {
  leftTarget_ = std::move(leftTarget);
  downTarget_ = std::move(downTarget);
}
