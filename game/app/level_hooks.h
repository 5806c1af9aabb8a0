#pragma once
// What the main loop asks of the level being played. The level window registers its hooks
// when it exists; without them the loop has no level to pause or release.

class TWindow;

class TLevelHooks {
 public:
  virtual ~TLevelHooks() = default;
  // The application lost activation while `focus` had the focus: pause the level when
  // `focus` is the level window in play, tutorial play or on the upgrade screen.
  virtual void PauseOnDeactivation(TWindow* focus) = 0;
  // A left button went up anywhere: when `gameWindow` (the window named "GameWindow") still
  // carries a customer, put it back where it was picked up.
  virtual void ReleaseCarried(TWindow* gameWindow) = 0;
};

// The hooks in use (not owned), or null.
void SetLevelHooks(TLevelHooks* hooks);
TLevelHooks* GetLevelHooks();
