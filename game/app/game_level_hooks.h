#pragma once
// The level hooks of the game: they reach the level window (TGame) the main loop names.

#include "game/app/level_hooks.h"

class TGameLevelHooks : public TLevelHooks {
 public:
  void PauseOnDeactivation(TWindow* focus) override;
  void CoverLevel(TWindow* focus) override;
  TLevelUnderWay UnderWay(TWindow* screen) override;
  void LeaveLevel(TWindow* screen) override;
};

// The one instance the game installs with its window types.
TGameLevelHooks& GameLevelHooks();
