#pragma once
// TLevelWindow: what the level model asks of the window that shows the level and owns the
// model: the platform and the view's size, the pointer's picture, the named buttons of the
// level's screen and the tutorial. The level window (level/game.h) implements it.

#include "core/base/rect.h"
#include "core/base/str.h"

class TPlatform;

class TLevelWindow {
 public:
  virtual TPlatform* GetPlatform() const = 0;
  virtual int GetViewWidth() const = 0;
  virtual int GetViewHeight() const = 0;
  // Shows cursor 0, 1 or 2; nothing when that one is shown already or for another number.
  virtual bool SetCursor(int kind) = 0;
  virtual void ShowButton(const str& name, int x, int y) = 0;
  virtual void HideButton(const str& name) = 0;
  virtual bool IsButtonShown(const str& name) const = 0;
  // Where the named window of the level's screen lies on the screen, shown or not; empty
  // when there is none.
  virtual TRect GetButtonBounds(const str& name) const = 0;
  virtual void SkipTutorial() = 0;

 protected:
  ~TLevelWindow() = default;
};
