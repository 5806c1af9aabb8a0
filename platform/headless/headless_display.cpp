#include "platform/headless/headless_display.h"

#include <algorithm>

#include "platform/soft/pixel_convert.h"

namespace platform {

namespace {

FrameImage ReadArea(soft::SoftSurface& surface, SurfaceRect area, bool opaque) {
  FrameImage image;
  area.left = std::max(area.left, 0);
  area.top = std::max(area.top, 0);
  area.right = std::min(area.right, surface.Width());
  area.bottom = std::min(area.bottom, surface.Height());
  if (area.IsEmpty() || surface.IsLost() || surface.IsLocked()) return image;
  image.width = area.Width();
  image.height = area.Height();
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  const int bpp = BytesPerPixel(surface.Layout());
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = surface.Bits() + static_cast<size_t>(area.top + y) * surface.Pitch() +
                         static_cast<size_t>(area.left) * bpp;
    uint32_t* out = image.pixels.data() + static_cast<size_t>(y) * image.width;
    soft::RowToArgb(surface.Layout(), row, out, image.width);
    if (opaque) {
      for (int x = 0; x < image.width; ++x) out[x] |= 0xFF000000u;
    }
  }
  return image;
}

}  // namespace

FrameImage SurfaceImage(soft::SoftSurface& surface) {
  return ReadArea(surface, SurfaceRect{0, 0, surface.Width(), surface.Height()}, false);
}

FrameImage HeadlessDisplay::ScreenImage() {
  auto front = FrontSurface();
  if (!front) return {};
  return ReadArea(*front, SurfaceRect{0, 0, front->Width(), front->Height()}, true);
}

FrameImage HeadlessDisplay::PresentedFrame() {
  auto front = FrontSurface();
  if (!front || PresentCount() == 0) return {};
  return ReadArea(*front, Pool().LastPresentedArea(), true);
}

}  // namespace platform
