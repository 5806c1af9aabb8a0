#pragma once
// What the main loop asks of the level being played. The level window registers its hooks
// when it exists; without them the loop has no level to pause. Input reaches the level only
// through the window manager, like any window's.

class TWindow;

class TLevelHooks {
 public:
  virtual ~TLevelHooks() = default;
  // The application lost activation while `focus` had the focus: pause the level when
  // `focus` is the level window in play, tutorial play or on the upgrade screen.
  virtual void PauseOnDeactivation(TWindow* focus) = 0;
  // A card is about to come over the screen while `focus` has the focus (a notice, the
  // quit question): when that is the level window, it shows its plain pointer, since the
  // level stands still under the card and no hand it showed may stay over the card.
  virtual void CoverLevel(TWindow* focus) { (void)focus; }
};

// The hooks in use (not owned), or null.
void SetLevelHooks(TLevelHooks* hooks);
TLevelHooks* GetLevelHooks();
