#include "platform/sdl/window_fit.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace platform {

namespace {

// Whether width : height is the picture's, to the pixel a manager may round by.
bool HasShape(int width, int height, int pictureWidth, int pictureHeight) {
  return std::abs(width * pictureHeight - height * pictureWidth) <= std::max(pictureWidth, pictureHeight);
}

// The place that keeps [start, start + size) plus the frame's sides within [low, high),
// moved as little as takes; the low side wins where it cannot.
int MovedInto(int start, int size, int before, int after, int low, int high) {
  start = std::min(start, high - after - size);
  return std::max(start, low + before);
}

}  // namespace

Rect FitWindowInWorkArea(const Rect& inside, const FrameExtents& frame, const Rect& workArea, int pictureWidth,
                         int pictureHeight) {
  const bool fits = inside.left - frame.left >= workArea.left && inside.top - frame.top >= workArea.top &&
                    inside.right + frame.right <= workArea.right && inside.bottom + frame.bottom <= workArea.bottom;
  if (fits || pictureWidth <= 0 || pictureHeight <= 0 || inside.Width() <= 0 || inside.Height() <= 0) return inside;

  // The room from the window's corner, and on the whole work area.
  const int roomWidth = workArea.right - frame.right - inside.left;
  const int roomHeight = workArea.bottom - frame.bottom - inside.top;
  const int areaWidth = workArea.Width() - frame.left - frame.right;
  const int areaHeight = workArea.Height() - frame.top - frame.bottom;

  int width = 0, height = 0;
  if (HasShape(inside.Width(), inside.Height(), pictureWidth, pictureHeight)) {
    // Whole steps of the shape's smallest size (4 x 3 for 800 x 600), so its size is exact.
    const int divisor = std::gcd(pictureWidth, pictureHeight);
    const int stepWidth = pictureWidth / divisor, stepHeight = pictureHeight / divisor;
    const int smallest = divisor;  // the picture's own size, in steps
    const int now = std::min(inside.Width() / stepWidth, inside.Height() / stepHeight);
    const int fromCorner = std::min(roomWidth / stepWidth, roomHeight / stepHeight);
    const int onArea = std::min(areaWidth / stepWidth, areaHeight / stepHeight);
    const int steps = fromCorner >= smallest ? std::min(now, fromCorner) : std::max(smallest, std::min(now, onArea));
    width = steps * stepWidth;
    height = steps * stepHeight;
  } else {
    // A manager that keeps no shape: each side alone.
    const auto side = [](int now, int room, int area, int least) {
      return room >= least ? std::min(now, room) : std::max(least, std::min(now, area));
    };
    width = side(inside.Width(), roomWidth, areaWidth, pictureWidth);
    height = side(inside.Height(), roomHeight, areaHeight, pictureHeight);
  }
  const int left = MovedInto(inside.left, width, frame.left, frame.right, workArea.left, workArea.right);
  const int top = MovedInto(inside.top, height, frame.top, frame.bottom, workArea.top, workArea.bottom);
  return {left, top, left + width, top + height};
}

bool AskForFit(const FitAsked* last, const Rect& inside, const Rect& fitted) {
  return !last || last->fitted != fitted || last->from != inside;
}

}  // namespace platform
