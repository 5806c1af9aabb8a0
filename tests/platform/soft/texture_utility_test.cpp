// Making textures and loading 32-bit pictures into them, and the picture files tests use.
#include <cstdio>
#include <fstream>

#include "platform/api/texture_utility.h"
#include "tests/platform/soft/device_fixture.h"

namespace soft_test {
namespace {

using namespace platform;

TEST(TextureUtility, ColoursPackThroughTheMasksOfEveryFormat) {
  struct Case {
    PixelFormat format;
    uint32_t argb, raw;
  };
  const Case cases[] = {
      {pixel_formats::kA8R8G8B8, 0x80FF4020, 0x80FF4020},
      {pixel_formats::kX8R8G8B8, 0x80FF4020, 0x00FF4020},
      {pixel_formats::kR5G6B5, 0xFFFF0000, 0xF800},
      {pixel_formats::kR5G6B5, 0xFF808080, 0x8410},
      {pixel_formats::kA4R4G4B4, 0x88FF0000, 0x8F00},
      {pixel_formats::kA1R5G5B5, 0xFF00FF00, 0x83E0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackColorForFormat(c.format, c.argb), c.raw) << std::hex << c.argb;
    const uint32_t back = UnpackColorFromFormat(c.format, c.raw);
    for (int k = 0; k < 24; k += 8) EXPECT_NEAR(static_cast<int>((back >> k) & 255), static_cast<int>((c.argb >> k) & 255), 9);
  }
}

TEST(TextureUtility, LoadingFillsEveryLevelWithBoxFilteredCopies) {
  HeadlessDisplay display;
  DisplayDriverPtr driver;
  ASSERT_EQ(display.CreateDriver(nullptr, &driver), kDisplayOk);
  SurfacePtr texture;
  ASSERT_EQ(CreateTextureSurface(*driver, 4, 4, pixel_formats::kA8R8G8B8, kAllMipLevels, false, &texture), kDisplayOk);
  EXPECT_EQ(texture->GetDesc().mipLevels, 3u);
  // Left half white, right half black: level 1 is white | black, level 2 mid grey.
  uint32_t pixels[16];
  for (int i = 0; i < 16; ++i) pixels[i] = (i % 4) < 2 ? 0xFFFFFFFF : 0xFF000000;
  ASSERT_EQ(LoadTextureFromArgb(*texture, pixels, 4, 4, 16), kDisplayOk);
  SurfacePtr level1, level2;
  ASSERT_EQ(texture->GetAttachedSurface(kSurfaceMipmap, &level1), kDisplayOk);
  ASSERT_EQ(level1->GetAttachedSurface(kSurfaceMipmap, &level2), kDisplayOk);
  FrameImage l1 = SurfaceImage(static_cast<soft::SoftSurface&>(*level1));
  FrameImage l2 = SurfaceImage(static_cast<soft::SoftSurface&>(*level2));
  EXPECT_EQ(l1.At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(l1.At(1, 1), 0xFF000000u);
  EXPECT_EQ(l2.At(0, 0), 0xFF808080u);

  SurfacePtr small;
  ASSERT_EQ(CreateTextureSurface(*driver, 2, 2, pixel_formats::kR5G6B5, 0, false, &small), kDisplayOk);
  EXPECT_EQ(LoadTextureFromArgb(*small, pixels, 4, 4, 16), kDisplayInvalidRect);
  EXPECT_EQ(LoadTextureFromArgb(*small, pixels, 2, 2, 4), kDisplayInvalidArgument);  // pitch too small
}

TEST(FrameImages, PngFilesRoundTripAndBrokenFilesAreRefused) {
  FrameImage image;
  image.width = 3;
  image.height = 2;
  image.pixels = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  const std::string path = testing::TempDir() + "/frame_roundtrip.png";
  std::string error;
  ASSERT_TRUE(SaveFramePng(image, path, &error)) << error;
  FrameImage back;
  ASSERT_TRUE(LoadFramePng(path, &back, &error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.pixels, image.pixels);
  FrameDifference same = CompareFrames(back, image, 0);
  EXPECT_TRUE(same.sameSize);
  EXPECT_EQ(same.differingPixels, 0);
  back.pixels[4] = 0xFF00FA00;
  FrameDifference d = CompareFrames(back, image, 1);
  EXPECT_EQ(d.differingPixels, 1);
  EXPECT_EQ(d.largestDelta, 5);
  EXPECT_EQ(d.firstX, 1);
  EXPECT_EQ(d.firstY, 1);

  // A truncated file and a file that is no picture at all fail with a reason.
  {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  EXPECT_FALSE(LoadFramePng(path, &back, &error));
  EXPECT_FALSE(error.empty());
  std::ofstream(path, std::ios::binary) << "not a picture";
  EXPECT_FALSE(LoadFramePng(path, &back, &error));
  EXPECT_FALSE(LoadFramePng(path + ".missing", &back, &error));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace soft_test
