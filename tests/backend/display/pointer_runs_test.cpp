// Pointer run lists: which pixels are drawn (colour key and alpha), how runs split, and the
// blend over the display's pixels in 32- and 16-bit formats.
#include "backend/display/pointer_runs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace formats = platform::pixel_formats;

constexpr uint32_t kMagenta = 0xFFFF00FF;

// The runs as "x,y:n" texts.
std::vector<std::string> RunShapes(const TPointerRunList& list) {
  std::vector<std::string> shapes;
  for (const TPointerRun& run : list.Runs())
    shapes.push_back(std::to_string(run.x) + "," + std::to_string(run.y) + ":" + std::to_string(run.pixels.size()));
  return shapes;
}

TEST(PointerRuns, ColourKeyDropsOnlyMagenta) {
  // Rows of 4 pixels, 5 apart. Row 0: the key, two near-keys (red 247; green 1) that are
  // colours, the key. Row 1: the key ignores alpha, so clear black is drawn and clear
  // magenta is not.
  const uint32_t pixels[] = {
      kMagenta,   0xFFF700F8, 0xFFF801F8, kMagenta,   0x12345678,
      0x00000000, 0xFFFFFFFF, 0x80F700FF, 0x00FF00FF, 0xDEADBEEF,
  };
  TPointerRunList list;
  list.BuildColorKeyed(pixels, 4, 2, 5, formats::kX8R8G8B8);
  EXPECT_EQ((std::vector<std::string>{"1,0:2", "0,1:3"}), RunShapes(list));
  for (const TPointerRun& run : list.Runs())
    for (const TPointerRunPixel& pixel : run.pixels) EXPECT_EQ(0, pixel.inverseAlpha);
  // Opaque pixels keep their colour; alpha of the picture is ignored.
  EXPECT_EQ(0x00000000u, list.Runs()[1].pixels[0].premultiplied);
  EXPECT_EQ(0x00FFFFFFu, list.Runs()[1].pixels[1].premultiplied);
}

TEST(PointerRuns, AlphaImageLeavesOutClearPixelsAndPremultiplies) {
  const uint32_t pixels[] = {0x00FFFFFF, 0xFF102030, 0x80FF8040, 0x00000000, 0x01FFFFFF};
  TPointerRunList list;
  list.BuildAlpha(pixels, 5, 1, 5, formats::kA8R8G8B8);
  EXPECT_EQ((std::vector<std::string>{"1,0:2", "4,0:1"}), RunShapes(list));
  const TPointerRunPixel& half = list.Runs()[0].pixels[1];
  EXPECT_EQ(255 - 0x80, half.inverseAlpha);
  EXPECT_EQ(0x80804020u, half.premultiplied);  // 0xFF*128/255 = 0x80, 0x80*128/255 = 0x40, 0x40*128/255 = 0x20
  EXPECT_EQ(0xFF102030u, list.Runs()[0].pixels[0].premultiplied);
}

TEST(PointerRuns, BlendFollowsTheDisplayFormat) {
  struct Case {
    const char* name;
    platform::PixelFormat format;
    uint32_t destination;
    uint32_t source;  // 0xAARRGGBB
    uint32_t expected;
  } const cases[] = {
      {"opaque 32", formats::kX8R8G8B8, 0x00405060, 0xFF102030, 0x00102030},
      // 0x40 x 127 / 256 + 0x80 x 128 / 255 (= 0x40): 0x1F + 0x40.
      {"half 32", formats::kX8R8G8B8, 0x00404040, 0x80808080, 0x005F5F5F},
      // The blend divides by 256: even a nearly clear pixel darkens white a little.
      {"nearly clear 32", formats::kX8R8G8B8, 0x00FFFFFF, 0x01000000, 0x00FDFDFD},
      {"opaque 565", formats::kR5G6B5, 0x0000, 0xFFFFFFFF, 0xFFFF},
      // Red channel 31 x 127 / 256 + (0xFF x 128 / 255 >> 3 = 16) = 15 + 16.
      {"half 565", formats::kR5G6B5, 0xF800, 0x80FF0000, 0xF800},
      {"half 565 over black", formats::kR5G6B5, 0x0000, 0x80FF0000, 16u << 11},
      {"opaque 1555 writes the alpha bit", formats::kA1R5G5B5, 0x0000, 0xFF00FF00, 0x8000 | 0x03E0},
      {"opaque 4444", formats::kA4R4G4B4, 0x1234, 0xFF8040C0, 0xF84C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPointerRunList list;
    list.BuildAlpha(&c.source, 1, 1, 1, c.format);
    ASSERT_EQ(1u, list.Runs().size());
    std::vector<uint8_t> picture(4, 0);
    std::memcpy(picture.data(), &c.destination, c.format.bitCount / 8);
    list.BlendOnto(picture.data(), 4, 1, 1);
    uint32_t result = 0;
    std::memcpy(&result, picture.data(), c.format.bitCount / 8);
    EXPECT_EQ(c.expected, result);
  }
}

TEST(PointerRuns, BlendStaysInsideTheDestination) {
  std::vector<uint32_t> pointer(4 * 4, 0xFFFFFFFF);
  pointer[5] = kMagenta;
  TPointerRunList list;
  list.BuildColorKeyed(pointer.data(), 4, 4, 4, formats::kX8R8G8B8);
  // A 3 x 2 destination inside a larger block: nothing beyond it may change.
  std::vector<uint32_t> block(5 * 4, 0x11111111);
  list.BlendOnto(reinterpret_cast<uint8_t*>(block.data()), 5 * 4, 3, 2);
  const std::vector<uint32_t> expected = {
      0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x11111111, 0x11111111,
      0x00FFFFFF, 0x11111111, 0x00FFFFFF, 0x11111111, 0x11111111,
      0x11111111, 0x11111111, 0x11111111, 0x11111111, 0x11111111,
      0x11111111, 0x11111111, 0x11111111, 0x11111111, 0x11111111,
  };
  EXPECT_EQ(expected, block);
  list.BlendOnto(nullptr, 0, 3, 2);
}

}  // namespace
