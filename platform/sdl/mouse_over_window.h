#pragma once
// Where the mouse is over a window now, asked of the window system at the moment. SDL keeps
// the place of the last motion it heard of, in the window's pixels as the window lay then,
// and X reports no motion when a window moves under a resting mouse (a first placement, a
// switch to or from full screen); SDL's own desktop position may be as old, for a mouse
// moved without a device (a warp). Only the X11 video driver is asked; elsewhere SDL's
// desktop position serves.

#include <optional>

#include "platform/api/window_system.h"

struct SDL_Window;

namespace platform {

// The mouse's place in the window's pixels, or nothing when it is outside the window, over
// another window that covers it, or the window system cannot say.
std::optional<Point> MouseOverWindowNow(SDL_Window* window);

}  // namespace platform
