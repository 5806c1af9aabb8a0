#pragma once
// Where a window's inside stands on the screen now, asked of the window system at the moment.
// SDL's own place is the one last asked for until the window manager's answer comes in, and
// a manager busy putting a frame around the window may answer with another place. Only the
// X11 video driver is asked; elsewhere nothing is known.

#include <optional>

#include "platform/api/window_system.h"

struct SDL_Window;

namespace platform {

// The top-left corner of the window's inside, in screen pixels, or nothing when the window
// system cannot say.
std::optional<Point> WindowPlaceNow(SDL_Window* window);

}  // namespace platform
