#include "platform/sdl/frame_shape.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace platform {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

void AskForAspect(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  // SDL keeps its own size wishes (the smallest size) in the same record: they are read and kept.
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

void AskForAspect(SDL_Window*, int, int) {}

#endif

}  // namespace

void AskToKeepFrameShape(SDL_Window* window, int width, int height) {
  if (!window) return;
  const bool keep = width > 0 && height > 0;
  // SDL takes no smallest size of 0: one pixel is none.
  SDL_SetWindowMinimumSize(window, keep ? width : 1, keep ? height : 1);
  AskForAspect(window, width, height);
}

}  // namespace platform
