#pragma once
// What the main loop asks of the level being played. The level window registers its hooks
// when it exists; without them the loop has no level to pause. Input reaches the level only
// through the window manager, like any window's.

class TWindow;

// What is being played below a screen: nothing (or a day not yet begun, or one already
// recorded), a story day under way, or an endless run under way.
enum class TLevelUnderWay { kNone, kDay, kRun };

class TLevelHooks {
 public:
  virtual ~TLevelHooks() = default;
  // The application lost activation while `focus` had the focus: pause the level when
  // `focus` is the level window in play, tutorial play or on the upgrade screen.
  virtual void PauseOnDeactivation(TWindow* focus) = 0;
  // A card is about to come over the screen while `focus` has the focus (a notice, the
  // quit question): when that is the level window, it puts a carried customer back and
  // shows its plain pointer, since the level stands still under the card and no hand it
  // showed may stay over the card; and the card takes no click in its first moment.
  virtual void CoverLevel(TWindow* focus) { (void)focus; }
  // What the level window anywhere below `screen` has under way: what quitting now would end.
  virtual TLevelUnderWay UnderWay(TWindow* screen) { return (void)screen, TLevelUnderWay::kNone; }
  // The program ends: the level window anywhere below `screen` keeps what leaving keeps (an
  // endless run its best cash).
  virtual void LeaveLevel(TWindow* screen) { (void)screen; }
};

// The hooks in use (not owned), or null.
void SetLevelHooks(TLevelHooks* hooks);
TLevelHooks* GetLevelHooks();
