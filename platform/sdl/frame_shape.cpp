#include "platform/sdl/frame_shape.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

void AskToKeepFrameShape(SDL_Window* window, int width, int height) {
  if (!window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  // SDL keeps its own size wishes in the same record: they are read and kept.
  long given = 0;
  if (XGetWMNormalHints(display, info.info.x11.window, hints, &given) == 0) hints->flags = 0;
  if (width > 0 && height > 0) {
    hints->flags |= PAspect;
    hints->min_aspect.x = hints->max_aspect.x = width;
    hints->min_aspect.y = hints->max_aspect.y = height;
  } else {
    hints->flags &= ~PAspect;
  }
  XSetWMNormalHints(display, info.info.x11.window, hints);
  XFree(hints);
  XFlush(display);
}

#else

void AskToKeepFrameShape(SDL_Window*, int, int) {}

#endif

}  // namespace platform
