#pragma once
// CDisplay: the display side of one display mode: the driver, the front (screen) surface
// and the back buffer that frames are drawn into. Full screen it flips the two, trying
// further adapters when the default one fails; in a window it copies the back buffer
// into the window's area of the screen.

#include <memory>

#include "platform/api/display_device.h"
#include "platform/api/window_system.h"

// A surface with its description, as the device context keeps its own surfaces.
struct CSurface {
  platform::SurfacePtr surface;
  platform::SurfaceDesc desc;
};

class CDisplay {
 public:
  // Flags of both creations.
  static constexpr uint32_t kEmbedded = 2;     // leave the window's style, size and place alone
  static constexpr uint32_t kAntialias = 4;    // ask for antialiased surfaces
  static constexpr uint32_t kAttemptShift = 16;  // full screen: the attempt number

  CDisplay() = default;
  virtual ~CDisplay();
  CDisplay(const CDisplay&) = delete;
  CDisplay& operator=(const CDisplay&) = delete;

  // Releases the surfaces, gives the screen back to the desktop and drops the driver.
  virtual void Release();

  platform::DisplayResult CreateFullScreenDisplay(platform::WindowHandle window, uint32_t width, uint32_t height,
                                                  uint32_t bitsPerPixel, uint32_t flags);
  platform::DisplayResult CreateWindowedDisplay(platform::WindowHandle window, platform::WindowHandle clipperWindow,
                                                uint32_t width, uint32_t height, bool videoMemory, uint32_t flags);
  // A surface of width x height (with `format` and `caps` when given; by default an
  // off-screen plain surface in the display's format).
  platform::DisplayResult CreateSurface(std::unique_ptr<CSurface>* out, uint32_t width, uint32_t height,
                                        const platform::PixelFormat* format, const uint32_t* caps);
  // Shows the back buffer: a flip full screen, a copy into the window's area windowed.
  platform::DisplayResult Present();

  void UpdateBounds();
  platform::Point GetWindowOrigin();
  void RestoreDisplayMode();

  const platform::DisplayDriverPtr& GetDriver() const { return driver_; }
  const platform::SurfacePtr& GetFrontBuffer() const { return front_; }
  const platform::SurfacePtr& GetBackBuffer() const { return back_; }
  platform::WindowHandle GetWindow() const { return window_; }
  const platform::Rect& GetBounds() const { return bounds_; }
  bool IsWindowed() const { return windowed_; }

 private:
  // One full-screen attempt; kDisplayFail with `*retry` set asks for the next adapter.
  platform::DisplayResult TryFullScreen(platform::WindowHandle window, uint32_t width, uint32_t height,
                                        uint32_t bitsPerPixel, uint32_t flags, int attempt, bool* retry);
  void PlaceWindow(platform::WindowHandle window, uint32_t width, uint32_t height);

  platform::DisplayDriverPtr driver_;
  platform::SurfacePtr front_;
  platform::SurfacePtr back_;
  platform::WindowHandle window_ = 0;
  platform::Rect bounds_;
  bool windowed_ = false;
  bool createdOnce_ = false;
};
