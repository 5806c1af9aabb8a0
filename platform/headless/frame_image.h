// Pictures for tests: a frame read back from the software display, saved as PNG and
// compared with a reference picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Pixels as 0xAARRGGBB, rows top to bottom without padding.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Writes `image` as an 8-bit RGBA PNG. False (and `error` says why) when the file cannot
// be written.
bool SaveFramePng(const FrameImage& image, const std::string& path, std::string* error = nullptr);
// Reads an 8-bit RGB or RGBA PNG (others are converted). False on a missing or broken file.
bool LoadFramePng(const std::string& path, FrameImage* out, std::string* error = nullptr);

struct FrameDifference {
  bool sameSize = false;
  int differingPixels = 0;  // pixels with a channel further apart than the tolerance
  int largestDelta = 0;     // the largest channel difference seen
  int firstX = -1, firstY = -1;
};

FrameDifference CompareFrames(const FrameImage& actual, const FrameImage& expected, int tolerance);

}  // namespace platform
