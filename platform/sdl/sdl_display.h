// The software display on SDL: the screen lives in memory as on every back end, and each
// frame that reaches it is shown in the program's window: the window's area of the screen
// when windowed, the whole screen in full screen, scaled smoothly to the window's size
// with the frame's shape kept and black bars beside it.
#pragma once

#include "platform/sdl/sdl_window_system.h"
#include "platform/soft/soft_display.h"

namespace platform {

class SdlDisplay : public soft::SoftDisplaySystem {
 public:
  // The screen takes the size of the desktop SDL reports. Needs SDL's video started
  // (SdlWindowSystem).
  explicit SdlDisplay(SdlWindowSystem& windows);

  // Shows the screen's picture in `window`: its part of the screen (where frames are copied
  // and the pointer is drawn), or the whole screen in full screen, where the window covers
  // the desktop. A picture of another size than the window is scaled into it with its
  // shape kept. Main thread only.
  void ShowInWindow(WindowHandle window, bool fullScreen);

 private:
  SdlWindowSystem& windows_;
};

// The configuration with the desktop's mode as SDL reports it (the defaults without one).
soft::SoftDisplayConfig SdlDesktopConfig();

}  // namespace platform
