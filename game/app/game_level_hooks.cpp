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
  // The level's own cursor reset: nothing while it shows its plain pointer (or has loaded none).
  if (TGame* game = AsGame(focus)) game->SetCursor(0);
}

TGameLevelHooks& GameLevelHooks() {
  static TGameLevelHooks hooks;
  return hooks;
}
