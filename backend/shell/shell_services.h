#pragma once
// What the application shell (runner, platform record, event pump, pointer thread) asks of
// the services that sit beside it: the display handler, the sound manager and the window
// manager. Each is a narrow interface, so the shell runs (and is tested) with whatever of
// them exists; a missing one is answered by the platform record itself (platform_impl.h).

#include <memory>

class TTexture;
class TWindowManager;
struct lua_State;

struct TPointerPosition {
  int x = -1;  // -1 while no position is known
  int y = -1;
};

// The display handler's side of the shell. A display back end that implements this next
// to TDisplayBackEnd is picked up by the runner when it creates the renderer.
class TShellDisplay {
 public:
  virtual ~TShellDisplay() = default;

  // Modes. `embedded`: a host window is the main window's parent.
  virtual void SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool embedded) = 0;
  virtual bool IsFullScreen() = 0;
  virtual bool SetFullScreen(bool on) = 0;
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
};

// The sound manager's side: focus pause and the main thread's turn.
class TShellSound {
 public:
  virtual ~TShellSound() = default;
  // The program gained (true) or lost (false) the focus.
  virtual void SetActive(bool active) = 0;
  // Releases finished streams and delivers end-of-sound notices (main thread).
  virtual void Feed() = 0;
  // The master volume, 0 to 1 (the game state's "mute" sets it to 0 and back).
  virtual float GetMasterVolume() = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

// The window manager's side: the flags a playing movie sets, redraw requests and the
// window script's wait for a movie.
class TShellWindowManager {
 public:
  virtual ~TShellWindowManager() = default;
  virtual bool IsMovieShowing() = 0;  // any thread (the pointer thread asks)
  virtual bool IsInputBlocked() = 0;
  virtual void RequestRedraw() = 0;
  // When a window script exists: stops its movie and resumes the script waiting for it.
  virtual void StopMovieAndResume() = 0;
  // The window script's state, where the game-state store registers its script functions;
  // null while there is none.
  virtual lua_State* GetScriptState() = 0;
  // The engine's window manager behind this side, when there is one.
  virtual TWindowManager* GetWindowManager() { return nullptr; }
};
