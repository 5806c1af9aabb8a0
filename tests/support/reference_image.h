// Comparing a drawn picture with a small reference PNG kept beside the tests.
// Running a test with FH_UPDATE_REFERENCES=1 writes the picture as the new reference
// instead; look at it before committing it.
#pragma once

#include <string>

#include "platform/headless/frame_image.h"

namespace test_support {

// Expects `image` to match <folder>/<name>.png pixel for pixel (a channel may differ by 1).
void ExpectMatchesReferenceImage(const std::string& folder, const std::string& name,
                                 const platform::FrameImage& image);

// The top-left `width` x `height` corner of `image`.
platform::FrameImage CropFrame(const platform::FrameImage& image, int width, int height);

}  // namespace test_support
