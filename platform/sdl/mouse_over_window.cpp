#include "platform/sdl/mouse_over_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace platform {

namespace {

std::optional<Point> Inside(SDL_Window* window, Point at) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (at.x < 0 || at.y < 0 || at.x >= width || at.y >= height) return std::nullopt;
  return at;
}

// SDL's desktop position, less the window's place: the window is taken to be on top.
std::optional<Point> FromSdl(SDL_Window* window) {
  if (SDL_GetMouseFocus() != window) return std::nullopt;
  int mouseX = 0, mouseY = 0, left = 0, top = 0;
  SDL_GetGlobalMouseState(&mouseX, &mouseY);
  SDL_GetWindowPosition(window, &left, &top);
  return Inside(window, Point{mouseX - left, mouseY - top});
}

#if defined(SDL_VIDEO_DRIVER_X11)

// The window's ancestor that is a child of the screen's root: the manager's frame, or the
// window itself when it has none.
Window TopLevelOf(Display* display, Window window) {
  for (;;) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

#endif

}  // namespace

std::optional<Point> MouseOverWindowNow(SDL_Window* window) {
  if (!window) return std::nullopt;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    Display* display = info.info.x11.display;
    const Window own = info.info.x11.window;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    // Asked of the root: its child under the mouse is the top-level window seen there.
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &buttons))
      return std::nullopt;  // the mouse is on another screen
    if (child == 0 || child != TopLevelOf(display, own)) return std::nullopt;
    if (!XQueryPointer(display, own, &root, &child, &rootX, &rootY, &x, &y, &buttons)) return std::nullopt;
    return Inside(window, Point{x, y});
  }
#endif
  return FromSdl(window);
}

}  // namespace platform
