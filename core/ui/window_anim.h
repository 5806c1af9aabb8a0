#pragma once
// TWindowAnim: a window's animation timer. It lives in the task list of the window's modal
// window, on that window's clock, and calls the window's OnAnimate each time it fires.
// Window and timer forget each other when either goes first.

#include "core/base/anim_task.h"

class TWindow;

class TWindowAnim : public TAnimTask {
 public:
  TWindowAnim(TWindow* window, TClock* clock) : TAnimTask(clock), window_(window) {}
  ~TWindowAnim() override;

  // The window's answer; false (ending the timer) once the window is gone.
  bool Fire() override;
  TWindow* GetWindow() const { return window_; }
  // The window is being deleted.
  void ClearWindow() { window_ = nullptr; }

 private:
  TWindow* window_;
};
