#pragma once
// The display handler as the application shell (runner, platform record, event pump,
// pointer thread) sees it: modes, device recovery and the software pointer. A display back
// end that implements this beside TDisplayBackEnd is picked up by the runner when it builds
// the renderer; without one the platform record answers for it.

#include <memory>

class TTexture;

struct TPointerPosition {
  int x = -1;  // -1 while no position is known
  int y = -1;
};

class TShellDisplay {
 public:
  virtual ~TShellDisplay() = default;

  // Modes. `embedded`: a host window is the main window's parent.
  virtual void SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool embedded) = 0;
  virtual bool IsFullScreen() = 0;
  virtual bool SetFullScreen(bool on) = 0;
  // Whether a window of the game's size fits strictly inside the desktop: full screen
  // refuses to switch to a window that would not.
  virtual bool WindowFitsDesktop() = 0;
  virtual void RefreshDesktopMetrics() = 0;
  virtual void CalibrateTexelOffset() = 0;
  // The setting "vsync": wait for the vertical blank when presenting.
  virtual void SetVSync(bool on) = 0;

  // Device state and recovery.
  virtual bool IsReady() = 0;
  virtual bool IsDeviceUsable() = 0;  // any thread (the pointer thread asks)
  virtual void Restore() = 0;
  virtual void ResetWorkingCount() = 0;

  // The software pointer. UpdatePointer with (-1, -1) redraws it where it is (the pointer
  // thread's call); it answers the position now in effect.
  virtual TPointerPosition GetPointerPosition() = 0;
  virtual TPointerPosition UpdatePointer(int x, int y) = 0;  // any thread
  virtual void RefreshPointer() = 0;
  virtual void HidePointer() = 0;
  virtual bool ApplyPointerCursor(bool show) = 0;
  virtual bool SetPointerImage(const std::shared_ptr<TTexture>& texture, int hotX, int hotY) = 0;
  // Main thread, between events: shows in the window what the pointer thread changed on the
  // screen since the last frame (the pointer drawn at its new place).
  virtual void ShowScreenChanges() {}
};
