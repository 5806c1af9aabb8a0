#include "platform/sdl/scaled_presentation.h"

#include <algorithm>
#include <cstdint>

namespace platform {

ScaledPresentation::ScaledPresentation(int frameWidth, int frameHeight, int windowWidth, int windowHeight)
    : frameWidth_(std::max(frameWidth, 0)), frameHeight_(std::max(frameHeight, 0)) {
  windowWidth = std::max(windowWidth, 0);
  windowHeight = std::max(windowHeight, 0);
  if (frameWidth_ == 0 || frameHeight_ == 0) {
    placed_ = Rect{0, 0, windowWidth, windowHeight};
    return;
  }
  // The side that limits the scale fills the window; the other keeps the frame's shape.
  int width = windowWidth;
  int height = windowHeight;
  if (int64_t{windowWidth} * frameHeight_ <= int64_t{windowHeight} * frameWidth_) {
    height = static_cast<int>((int64_t{frameHeight_} * windowWidth + frameWidth_ / 2) / frameWidth_);
  } else {
    width = static_cast<int>((int64_t{frameWidth_} * windowHeight + frameHeight_ / 2) / frameHeight_);
  }
  const int left = (windowWidth - width) / 2;
  const int top = (windowHeight - height) / 2;
  placed_ = Rect{left, top, left + width, top + height};
}

bool ScaledPresentation::Unscaled() const {
  return placed_ == Rect{0, 0, frameWidth_, frameHeight_};
}

namespace {
int ToFrame(int window, int placedStart, int placedSize, int frameSize) {
  if (placedSize <= 0 || frameSize <= 0) return 0;
  // The frame pixel whose scaled copy covers the centre of the window pixel, as the
  // nearest-pixel stretch picks it.
  const int64_t inside = std::clamp<int64_t>(window - placedStart, 0, placedSize - 1);
  return static_cast<int>((2 * inside + 1) * frameSize / (2 * int64_t{placedSize}));
}
}  // namespace

Point ScaledPresentation::WindowToFrame(Point window) const {
  if (Unscaled()) return window;
  return Point{ToFrame(window.x, placed_.left, placed_.Width(), frameWidth_),
               ToFrame(window.y, placed_.top, placed_.Height(), frameHeight_)};
}

Rect ScaledPresentation::FrameToWindow(const Rect& frameArea) const {
  if (frameWidth_ == 0 || frameHeight_ == 0) return placed_;
  // The first window pixel whose centre lies at or past the frame edge: the window pixels
  // between two edges are exactly those that WindowToFrame sends to the frame pixel.
  const auto across = [](int frame, int placedStart, int placedSize, int frameSize) {
    const int64_t twice = 2 * int64_t{frame} * placedSize - frameSize;
    return placedStart + (twice <= 0 ? 0 : static_cast<int>((twice + 2 * int64_t{frameSize} - 1) / (2 * frameSize)));
  };
  return Rect{across(frameArea.left, placed_.left, placed_.Width(), frameWidth_),
              across(frameArea.top, placed_.top, placed_.Height(), frameHeight_),
              across(frameArea.right, placed_.left, placed_.Width(), frameWidth_),
              across(frameArea.bottom, placed_.top, placed_.Height(), frameHeight_)};
}

}  // namespace platform
