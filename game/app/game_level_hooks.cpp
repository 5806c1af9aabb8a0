#include "game/app/game_level_hooks.h"

#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/level/game.h"

namespace {

TGame* AsGame(TWindow* window) {
  return window && window->IsKindOf(ClassIdOf(&TGame::ClassId)) ? static_cast<TGame*>(window) : nullptr;
}

// The level window, wherever it lies under the screen (a pause card or a question may be over it).
TGame* LevelBelow(TWindow* screen) { return screen ? AsGame(screen->FindChild(str("GameWindow"), -1)) : nullptr; }

}  // namespace

void TGameLevelHooks::PauseOnDeactivation(TWindow* focus) {
  if (TGame* game = AsGame(focus)) game->PauseOnDeactivation();
}

void TGameLevelHooks::CoverLevel(TWindow* focus) {
  TGame* game = AsGame(focus);
  if (!game) return;
  // The card takes the release of a carry under way.
  game->PutBackCarried();
  // The level's own cursor reset: nothing while it shows its plain pointer (or has loaded none).
  game->SetCursor(0);
  // It comes on its own (the window's close button, a notice), and the player's next click
  // was meant for the gym.
  TLevelDialog::HoldClicksAsACardOpens();
}

TGameLevelHooks& GameLevelHooks() {
  static TGameLevelHooks hooks;
  return hooks;
}

TLevelUnderWay TGameLevelHooks::UnderWay(TWindow* screen) {
  const TGame* game = LevelBelow(screen);
  if (!game || !game->IsPlayUnderWay()) return TLevelUnderWay::kNone;
  return game->Model().IsEndless() ? TLevelUnderWay::kRun : TLevelUnderWay::kDay;
}

void TGameLevelHooks::LeaveLevel(TWindow* screen) {
  if (TGame* game = LevelBelow(screen)) game->KeepBestOfRun();
}
