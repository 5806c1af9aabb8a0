#include "tests/support/reference_image.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace test_support {

using platform::FrameDifference;
using platform::FrameImage;

void ExpectMatchesReferenceImage(const std::string& folder, const std::string& name, const FrameImage& image) {
  const std::string path = folder + "/" + name + ".png";
  std::string error;
  const char* update = std::getenv("FH_UPDATE_REFERENCES");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(platform::SaveFramePng(image, path, &error)) << error;
    return;
  }
  FrameImage expected;
  ASSERT_TRUE(platform::LoadFramePng(path, &expected, &error))
      << error << " (run with FH_UPDATE_REFERENCES=1 to create it)";
  const FrameDifference d = platform::CompareFrames(image, expected, 1);
  ASSERT_TRUE(d.sameSize) << name << ": " << image.width << "x" << image.height << " vs " << expected.width << "x"
                          << expected.height;
  EXPECT_EQ(d.differingPixels, 0) << name << ": first difference at (" << d.firstX << ", " << d.firstY
                                  << "), largest channel delta " << d.largestDelta;
}

FrameImage CropFrame(const FrameImage& image, int width, int height) {
  FrameImage corner;
  corner.width = width;
  corner.height = height;
  corner.pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) corner.pixels.push_back(image.At(x, y));
  return corner;
}

}  // namespace test_support
