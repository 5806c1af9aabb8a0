// A frame shown in a window of another size: as large as fits with its shape kept, centred,
// with black bars on the two other sides. Drawing and the pointer use the same placement,
// so a click in the window lands on the frame's pixel that is drawn under it.
#pragma once

#include "platform/api/window_system.h"

namespace platform {

class ScaledPresentation {
 public:
  ScaledPresentation(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

  // Where the frame is drawn, in window pixels.
  const Rect& Placed() const { return placed_; }
  // Whether the frame is drawn at its own size at the window's corner.
  bool Unscaled() const;
  // The frame pixel under a window pixel. Points on the bars or outside the window go to
  // the nearest edge of the frame, so a drag that leaves the picture keeps a sane position.
  Point WindowToFrame(Point window) const;
  // Where a part of the frame is drawn, in window pixels (the placement for the whole frame).
  Rect FrameToWindow(const Rect& frameArea) const;

 private:
  int frameWidth_;
  int frameHeight_;
  Rect placed_;
};

}  // namespace platform
