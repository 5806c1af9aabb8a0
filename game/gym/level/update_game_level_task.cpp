#include "game/gym/level/update_game_level_task.h"

#include "core/ui/window_manager.h"
#include "game/gym/level/game.h"

TUpdateGameLevelTask::TUpdateGameLevelTask(TGame* game, std::weak_ptr<void> alive, TClock* clock)
    : TAnimTask(clock), game_(game), alive_(std::move(alive)) {}

bool TUpdateGameLevelTask::Fire() {
  // A level taken out of its screen early must not be reached any more.
  if (alive_.expired()) return false;
  game_->FrameUpdate();
  if (TWindowManager* manager = GetInstalledWindowManager()) manager->Invalidate();
  Schedule(TGame::kUpdatePeriodMs, true, true, false);
  return true;
}
