#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl/scaled_presentation.h"

namespace platform {

soft::SoftDisplayConfig SdlDesktopConfig() {
  soft::SoftDisplayConfig config = soft::SoftDisplayConfig::Defaults();
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    config.desktopMode.width = static_cast<uint32_t>(mode.w);
    config.desktopMode.height = static_cast<uint32_t>(mode.h);
    config.desktopMode.refreshRate = mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 60;
    config.monitorFrequency = config.desktopMode.refreshRate;
    const DisplayMode desktop{config.desktopMode.width, config.desktopMode.height, 32, config.desktopMode.refreshRate};
    bool listed = false;
    for (const DisplayMode& m : config.modes) listed = listed || m == desktop;
    if (!listed) config.modes.push_back(desktop);
  }
  return config;
}

SdlDisplay::SdlDisplay(SdlWindowSystem& windows) : soft::SoftDisplaySystem(SdlDesktopConfig()), windows_(windows) {
  // The frame is already drawn: copy it straight into the window. An accelerated window
  // surface would make SDL create the window again for a graphics context.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

namespace {
Uint32 SdlFormatOf(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::X8R8G8B8: return SDL_PIXELFORMAT_RGB888;
    case PixelLayout::A8R8G8B8: return SDL_PIXELFORMAT_ARGB8888;
    case PixelLayout::R5G6B5: return SDL_PIXELFORMAT_RGB565;
    case PixelLayout::X1R5G5B5: return SDL_PIXELFORMAT_RGB555;
    default: return SDL_PIXELFORMAT_UNKNOWN;
  }
}

// A scaled picture is filtered, so text and lines stay smooth at any size. The filter
// works on two surfaces of one 32-bit format; any other picture is converted first, and
// where filtering is refused the picture is still shown, unfiltered.
int StretchSmoothly(SDL_Surface* picture, SDL_Surface* target, SDL_Rect& into) {
  if (target->format->BytesPerPixel == 4) {
    SDL_Surface* converted = nullptr;
    SDL_Surface* source = picture;
    if (picture->format->format != target->format->format) {
      converted = SDL_ConvertSurface(picture, target->format, 0);
      source = converted;
    }
    const int result = source ? SDL_SoftStretchLinear(source, nullptr, target, &into) : -1;
    if (converted) SDL_FreeSurface(converted);
    if (result == 0) return 0;
  }
  return SDL_BlitScaled(picture, nullptr, target, &into);
}

}  // namespace

void SdlDisplay::ShowInWindow(WindowHandle window, bool fullScreen) {
  SDL_Window* sdl = windows_.NativeWindow(window);
  windows_.SetFullScreen(window, fullScreen);
  std::shared_ptr<soft::SoftSurface> front = FrontSurface();
  if (!sdl || !front || front->IsLost() || front->IsLocked()) return;
  const Uint32 format = SdlFormatOf(front->Layout());
  if (format == SDL_PIXELFORMAT_UNKNOWN) return;

  // The frame: the whole screen in full screen, else the window's part of the screen (a
  // frame was copied there, or the pointer drawn over it since), of which only what lies
  // on the screen exists.
  Rect frame{0, 0, front->Width(), front->Height()};
  if (!fullScreen) {
    Rect client;
    windows_.GetClientRect(window, client);
    const Point corner = windows_.ClientToScreen(window, Point{0, 0});
    frame = Rect{corner.x, corner.y, corner.x + client.Width(), corner.y + client.Height()};
  }
  const Rect visible{std::max(frame.left, 0), std::max(frame.top, 0), std::min(frame.right, front->Width()),
                     std::min(frame.bottom, front->Height())};
  if (visible.left >= visible.right || visible.top >= visible.bottom) return;

  const int bytes = BytesPerPixel(front->Layout());
  uint8_t* first =
      front->Bits() + static_cast<size_t>(visible.top) * front->Pitch() + static_cast<size_t>(visible.left) * bytes;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(first, visible.Width(), visible.Height(), bytes * 8,
                                                            front->Pitch(), format);
  SDL_Surface* target = SDL_GetWindowSurface(sdl);
  if (!picture || !target) {
    std::fprintf(stderr, "SDL could not show the frame (%s); the window keeps its last picture\n", SDL_GetError());
    if (picture) SDL_FreeSurface(picture);
    return;
  }
  // The window may have any size the window manager gave it: the frame is placed as large
  // as fits with its shape kept, and the pointer is mapped back through the same placement
  // (SdlWindowSystem::ClientPointOf).
  const ScaledPresentation presentation(frame.Width(), frame.Height(), target->w, target->h);
  const Rect placed = presentation.FrameToWindow(
      Rect{visible.left - frame.left, visible.top - frame.top, visible.right - frame.left, visible.bottom - frame.top});
  SDL_Rect into{placed.left, placed.top, placed.Width(), placed.Height()};
  int result = 0;
  if (presentation.Unscaled()) {
    result = SDL_BlitSurface(picture, nullptr, target, &into);
  } else {
    result = SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (result == 0 && into.w > 0 && into.h > 0) result = StretchSmoothly(picture, target, into);
  }
  if (result != 0 || SDL_UpdateWindowSurface(sdl) != 0)
    std::fprintf(stderr, "SDL could not show the frame (%s); the window keeps its last picture\n", SDL_GetError());
  SDL_FreeSurface(picture);
}

}  // namespace platform
