// A software display with one off-screen render target and a device drawing into it,
// plus helpers to build textures, draw screen-space quads and compare the result with a
// reference picture in reference/ (FH_UPDATE_REFERENCES=1 rewrites the references).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/headless/headless_display.h"
#include "platform/soft/soft_device.h"

namespace soft_test {

using platform::FrameImage;

constexpr uint32_t kOpaqueBlack = 0xFF000000;

// A screen-space vertex of the transformed layout.
platform::TransformedVertex Tv(float x, float y, uint32_t diffuse, float u = 0, float v = 0, float z = 0.5f);

// Compares `image` with reference/<name>.png, or writes it there with FH_UPDATE_REFERENCES=1.
void ExpectMatchesReferenceImage(const std::string& name, const FrameImage& image);

class DeviceFixture : public testing::Test {
 protected:
  // A 32-bit target of `width` x `height`, cleared to opaque black, scene begun, 2-D states:
  // no depth, no culling, clamp addressing, point filtering, no blending.
  void MakeTarget(int width, int height, const platform::PixelFormat& format = platform::pixel_formats::kX8R8G8B8,
                  bool withDepth = false);
  void SetUp() override { MakeTarget(32, 32); }
  void TearDown() override;

  // A texture whose texel (x, y) is `texel(x, y)` (0xAARRGGBB), converted into `format`.
  std::shared_ptr<platform::soft::SoftSurface> MakeTexture(
      int width, int height, const std::function<uint32_t(int, int)>& texel,
      const platform::PixelFormat& format = platform::pixel_formats::kA8R8G8B8);

  // A quad from (x0, y0) to (x1, y1) in screen pixels as a triangle fan, texture
  // coordinates from (u0, v0) to (u1, v1), one colour.
  platform::DisplayResult Quad(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0, float v0 = 0,
                               float u1 = 1, float v1 = 1, float z = 0.5f);
  void SetBlend(uint32_t src, uint32_t dst);
  void SetFilter(uint32_t filter);

  FrameImage Target();
  // Compares the target with reference/<name>.png (or writes it when updating).
  void ExpectMatchesReference(const std::string& name, const FrameImage& image);

  std::unique_ptr<platform::HeadlessDisplay> display_;
  platform::DisplayDriverPtr driver_;
  std::shared_ptr<platform::soft::SoftSurface> target_;
  std::shared_ptr<platform::Device3D> device_;
};

}  // namespace soft_test
