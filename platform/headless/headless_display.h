// The display tests run on: the software display with its screen kept in memory, where a
// test reads back what was presented.
#pragma once

#include "platform/headless/frame_image.h"
#include "platform/soft/soft_display.h"

namespace platform {

class HeadlessDisplay : public soft::SoftDisplaySystem {
 public:
  using soft::SoftDisplaySystem::SoftDisplaySystem;

  // The whole front surface (the screen), opaque: a screen has no alpha.
  FrameImage ScreenImage();
  // The part of the screen that the last present covered (a windowed present blits the
  // frame into the window's area; a flip covers the whole screen). Empty before any.
  FrameImage PresentedFrame();
  uint64_t PresentCount() { return Pool().PresentCount(); }
};

// Any surface as a picture (16-bit formats widened), e.g. a back buffer or a texture.
// Empty when the surface is lost or locked.
FrameImage SurfaceImage(soft::SoftSurface& surface);

}  // namespace platform
