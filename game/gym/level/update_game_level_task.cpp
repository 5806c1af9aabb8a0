#include "game/gym/level/update_game_level_task.h"

#include "game/gym/level/game.h"

TUpdateGameLevelTask::TUpdateGameLevelTask(TGame* game, std::weak_ptr<void> alive, TClock* clock)
    : TAnimTask(clock), game_(game), alive_(std::move(alive)) {}

bool TUpdateGameLevelTask::Fire() { return !alive_.expired() && game_ != nullptr; }
