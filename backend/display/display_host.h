#pragma once
// TDisplayHost: what the display back end needs to know of the program around it: the
// main window and whether it is active, the host window of the embedded modes, the view
// scale, and the few notices it sends back (redraw the next frame, display surfaces were
// made again). The shell installs its own; the default answers for a plain top-level
// window through the window system.

#include <string>

#include "platform/api/window_system.h"

class TDisplayHost {
 public:
  virtual ~TDisplayHost() = default;

  // The main window, 0 before it exists.
  virtual platform::WindowHandle MainWindow() { return mainWindow_; }
  void SetMainWindow(platform::WindowHandle window) { mainWindow_ = window; }

  // The window of a hosting program ("-wnd="), 0 when none.
  virtual platform::WindowHandle HostParent() { return 0; }
  // The main window is a child of the host window (and not in its window test mode).
  virtual bool IsEmbedded() { return false; }
  // Running inside a hosting page ("-pq=").
  virtual bool IsHostedPage() { return false; }
  // The second portal host mode forces a quiet windowed display.
  virtual bool IsZylomMode() { return false; }

  // Scale from logical to window pixels; 1.0 except embedded in a host window.
  virtual float ViewScale() { return viewScale_; }
  virtual void SetViewScale(float scale) { viewScale_ = scale; }
  virtual float BaseScale() { return 1.0f; }

  // Activation: a pending activate-application notice (-1 none, 0 inactive, 1 active).
  virtual int PendingActivateNotice() { return -1; }
  virtual bool IsActive();
  virtual bool IsMinimised();
  virtual bool IsForeground();

  // Notices to the rest of the program.
  virtual void SetDisplayResetPending() {}
  virtual void RequestRedraw() {}
  virtual bool IsMovieShowing() { return false; }
  // A frame reached the screen (main thread): the program shows it in its window.
  virtual void OnFramePresented() {}

  // Leaves the program (the display cannot go on). The default ends the process.
  virtual void ExitProcess(int code);
  virtual int MessageBox(const std::string& text, const std::string& caption, uint32_t type,
                         platform::WindowHandle owner);
  virtual void PostQuit(int code);

 private:
  platform::WindowHandle mainWindow_ = 0;
  float viewScale_ = 1.0f;
};

// The installed host (not owned), or a default one when none is installed.
TDisplayHost& GetDisplayHost();
// Installs `host` (null: the default) and answers the previous one.
TDisplayHost* SetDisplayHost(TDisplayHost* host);
