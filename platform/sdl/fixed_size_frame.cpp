#include "platform/sdl/fixed_size_frame.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The window's frame wishes as window managers read them (_MOTIF_WM_HINTS): which fields are
// given, then the functions and the parts of the frame the window wants.
constexpr long kFunctionsGiven = 1, kDecorationsGiven = 2;
constexpr long kFunctionMove = 4, kFunctionMinimise = 8, kFunctionClose = 32;
constexpr long kDecorationBorder = 2, kDecorationTitle = 8, kDecorationMenu = 16, kDecorationMinimise = 32;

}  // namespace

void AskForFixedSizeFrame(SDL_Window* window) {
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Atom wishes = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  if (wishes == None) return;
  // Xlib carries format-32 properties as longs.
  const long values[5] = {kFunctionsGiven | kDecorationsGiven, kFunctionMove | kFunctionMinimise | kFunctionClose,
                          kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimise, 0, 0};
  XChangeProperty(display, info.info.x11.window, wishes, wishes, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values), 5);
  XFlush(display);
}

#else

void AskForFixedSizeFrame(SDL_Window*) {}

#endif

}  // namespace platform
