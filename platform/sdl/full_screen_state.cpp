#include "platform/sdl/full_screen_state.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace platform {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// Whether the running window manager lists the state among the ones it knows. The list on
// the screen's root is the manager's; reading it cannot fail the way asking a window that
// has gone would.
bool ManagerKnows(Display* display, Window root, Atom state) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &left,
                         &data) != Success)
    return false;
  bool known = false;
  if (data && type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !known; ++i) known = atoms[i] == state;
  }
  if (data) XFree(data);
  return known;
}

#endif

}  // namespace

void AskWindowManagerForFullScreen(SDL_Window* window, bool fullScreen) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  const Atom fullScreenState = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  if (!ManagerKnows(display, root, fullScreenState)) return;
  // A shown window's state is changed by a message to the manager, through the root window.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = info.info.x11.window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  constexpr long kRemove = 0, kAdd = 1, kFromApplication = 1;
  event.xclient.data.l[0] = fullScreen ? kAdd : kRemove;
  event.xclient.data.l[1] = static_cast<long>(fullScreenState);
  event.xclient.data.l[2] = 0;
  event.xclient.data.l[3] = kFromApplication;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
#else
  (void)window;
  (void)fullScreen;
#endif
}

}  // namespace platform
