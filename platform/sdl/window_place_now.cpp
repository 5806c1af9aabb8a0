#include "platform/sdl/window_place_now.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace platform {

std::optional<Point> WindowPlaceNow(SDL_Window* window) {
  if (!window) return std::nullopt;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  Display* display = info.info.x11.display;
  Window child = 0;
  int x = 0, y = 0;
  if (!XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return std::nullopt;
  return Point{x, y};
#else
  return std::nullopt;
#endif
}

}  // namespace platform
