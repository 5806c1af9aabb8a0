#include "game/app/game_level_hooks.h"

#include "game/gym/level/game.h"

namespace {

TGame* AsGame(TWindow* window) {
  return window && window->IsKindOf(ClassIdOf(&TGame::ClassId)) ? static_cast<TGame*>(window) : nullptr;
}

}  // namespace

void TGameLevelHooks::PauseOnDeactivation(TWindow* focus) {
  if (TGame* game = AsGame(focus)) game->PauseOnDeactivation();
}

void TGameLevelHooks::CoverLevel(TWindow* focus) {
  if (TGame* game = AsGame(focus)) game->ResetCursor();
}

TGameLevelHooks& GameLevelHooks() {
  static TGameLevelHooks hooks;
  return hooks;
}
