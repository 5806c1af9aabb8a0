// Image decoding: every PNG colour type and depth ends as 0xAARRGGBB in a zeroed
// power-of-two square; JPEG colour and grey; broken, cut and absurd files fail cleanly.
#include "core/render/image_decoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "core/io/base64.h"

#include "tests/support/image_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::EncodeJpeg;
using test_support::EncodePng;
using test_support::PngSpec;

// A decoded picture that releases itself.
struct Decoded {
  bool ok = false;
  uint32_t* pixels = nullptr;
  uint32_t width = 0, height = 0, side = 0;
  bool hasAlpha = false;
  bool png = true;

  ~Decoded() {
    if (png)
      ReleasePngPixels(pixels);
    else
      ReleaseJpegPixels(pixels);
  }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * side + x]; }
};

class ImageDecoderTest : public testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    folder_.WriteFile(name, bytes);
    return "::" + name;
  }
  void Png(const std::string& name, Decoded* out) {
    out->ok = DecodePng(str(name.c_str()), &out->pixels, &out->width, &out->height, &out->side, &out->hasAlpha);
  }
  void Jpeg(const std::string& name, Decoded* out) {
    out->png = false;
    out->ok = DecodeJpeg(str(name.c_str()), &out->pixels, &out->width, &out->height, &out->side);
  }

  test_support::TempFolder folder_;
  test_support::ScopedWorkingFolder inFolder_{folder_.Path()};
  test_support::LogCapture log_;
};

PngSpec Spec(uint32_t w, uint32_t h, int colorType, int depth, std::vector<uint8_t> rows) {
  PngSpec spec;
  spec.width = w;
  spec.height = h;
  spec.colorType = colorType;
  spec.bitDepth = depth;
  spec.rows = std::move(rows);
  return spec;
}

TEST_F(ImageDecoderTest, EveryPngKindBecomesBgraWithTheAlphaAnswerOfItsType) {
  struct Case {
    const char* name;
    PngSpec spec;
    bool hasAlpha;
    uint32_t first, second;  // pixels (0, 0) and (1, 0)
  };
  PngSpec palette = Spec(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1});
  palette.palette = {{255, 0, 0}, {0, 0, 255}};
  PngSpec paletteTrns = palette;
  paletteTrns.paletteAlpha = {0x40};  // entry 1 keeps 255
  PngSpec rgbTrns = Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 9, 9, 9});
  rgbTrns.transparentColor = true;
  rgbTrns.transparent.red = 1, rgbTrns.transparent.green = 2, rgbTrns.transparent.blue = 3;
  const Case cases[] = {
      {"rgb", Spec(2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}), false, 0xFF0A141E, 0xFF28323C},
      {"rgba", Spec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {10, 20, 30, 0, 40, 50, 60, 128}), true, 0x000A141E,
       0x8028323C},
      {"rgba 16 bit", Spec(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {10, 0, 20, 0, 30, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8}),
       true, 0xFF0A141E, 0x07010305},
      {"grey 16 bit", Spec(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xFF, 0xFF}), false, 0xFF121212, 0xFFFFFFFF},
      {"grey 1 bit", Spec(2, 1, PNG_COLOR_TYPE_GRAY, 1, {0x80}), false, 0xFFFFFFFF, 0xFF000000},
      {"grey alpha", Spec(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x20, 0x10, 0x30, 0xFF}), true, 0x10202020,
       0xFF303030},
      {"palette", palette, false, 0xFFFF0000, 0xFF0000FF},
      {"palette with transparency", paletteTrns, true, 0x40FF0000, 0xFF0000FF},
      {"rgb with transparency", rgbTrns, false, 0x00010203, 0xFF090909},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d;
    Png(Write("a.png", EncodePng(c.spec)), &d);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 2u);
    EXPECT_EQ(d.height, 1u);
    EXPECT_EQ(d.side, 2u);
    EXPECT_EQ(d.hasAlpha, c.hasAlpha);
    EXPECT_EQ(d.At(0, 0), c.first);
    EXPECT_EQ(d.At(1, 0), c.second);
    EXPECT_EQ(d.At(0, 1), 0u) << "below the picture stays zero";
  }
}

TEST_F(ImageDecoderTest, PictureSitsTopLeftOfAZeroedPowerOfTwoSquare) {
  std::vector<uint32_t> argb(3 * 5, 0xFF336699);
  Decoded d;
  Png(Write("p.png", test_support::EncodeRgbaPng(3, 5, argb)), &d);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.side, 8u);
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) ASSERT_EQ(d.At(x, y), x < 3 && y < 5 ? 0xFF336699u : 0u) << x << "," << y;

  Decoded one;
  Png(Write("one.png", test_support::EncodeRgbaPng(1, 1, {0x80112233})), &one);
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(one.side, 1u);
  EXPECT_EQ(one.At(0, 0), 0x80112233u);
}

TEST_F(ImageDecoderTest, GammaChunkCorrectsTowardTheScreen) {
  PngSpec linear = Spec(1, 1, PNG_COLOR_TYPE_GRAY, 8, {128});
  linear.gamma = 1.0;
  Decoded d;
  Png(Write("g.png", EncodePng(linear)), &d);
  ASSERT_TRUE(d.ok);
  EXPECT_GT(d.At(0, 0) & 0xFF, 128u + 20u) << "a linear mid grey brightens for a 2.2 screen";
}

TEST_F(ImageDecoderTest, BrokenPngFilesFailWithoutPixels) {
  const std::string good = EncodePng(Spec(4, 4, PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(48, 7)));
  std::string badCrc = good;
  badCrc[20] ^= 0x55;  // inside IHDR
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not a png", "GIF89a, not what we read"},
      {"signature only", good.substr(0, 8)},
      {"cut in the header", good.substr(0, 20)},
      {"cut in the data", good.substr(0, good.size() - 20)},
      {"header checksum wrong", badCrc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = log_.Messages().size();
    Decoded d;
    Png(Write("bad.png", c.bytes), &d);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.pixels, nullptr);
    const std::vector<std::string> messages = log_.Messages();
    ASSERT_EQ(messages.size(), before + 1) << "one line per broken file";
    EXPECT_NE(messages.back().find("::bad.png"), std::string::npos) << messages.back();
  }
  Decoded missing;
  Png("missing.png", &missing);
  EXPECT_FALSE(missing.ok);
}

TEST_F(ImageDecoderTest, AbsurdSizesAreRefusedWithOneLogLine) {
  const size_t before = log_.Messages().size();
  Decoded wide;
  Png(Write("wide.png", EncodePng(Spec(kMaxDecodedSide + 1, 1, PNG_COLOR_TYPE_GRAY, 8, {}))), &wide);
  EXPECT_FALSE(wide.ok);
  EXPECT_EQ(wide.pixels, nullptr);
  Decoded tall;
  Jpeg(Write("tall.jpg", EncodeJpeg(8, kMaxDecodedSide + 8, 1, std::vector<uint8_t>(8 * (kMaxDecodedSide + 8), 9))),
       &tall);
  EXPECT_FALSE(tall.ok);
  const std::vector<std::string> messages = log_.Messages();
  ASSERT_GE(messages.size(), before + 2);
  EXPECT_NE(messages[before].find("wide.png refused"), std::string::npos) << messages[before];
  EXPECT_NE(messages[before + 1].find("tall.jpg refused"), std::string::npos) << messages[before + 1];
}

// The largest single allocation the process makes while a watch is alive, where the
// sanitizer runtime lets us see them: its hook is a weak symbol, so a build without it
// measures nothing and Watched() says so.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

class LargestAllocationWatch {
 public:
  LargestAllocationWatch() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                  __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
    watched_ = installed;
    largest_ = 0;
    watching_ = true;
  }
  ~LargestAllocationWatch() { watching_ = false; }
  bool Watched() const { return watched_; }
  size_t Largest() const { return largest_; }

 private:
  static void OnAllocate(const volatile void*, size_t size) {
    if (!watching_) return;
    size_t seen = largest_;
    while (size > seen && !largest_.compare_exchange_weak(seen, size)) {
    }
  }
  static void OnFree(const volatile void*) {}

  static inline std::atomic<bool> watching_{false};
  static inline std::atomic<size_t> largest_{0};
  bool watched_ = false;
};

// A 144-byte file whose sPLT chunk claims 1.9 GB (its length field reads "ssss") is refused
// with one line naming it, and nothing near that size is allocated for it.
TEST_F(ImageDecoderTest, AChunkLargerThanAnyPictureNeedsIsRefusedWithoutAllocatingIt) {
  const std::string text =
      "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACBAMAAABvWnspAAAABGdBTUEAALGPC/xhBQAAAAlzc3Nzc3Nzc3Nzc3Nzc3Nzc3Nzc3NzUExURf8AAAD/"
      "AAAA/y1KzYoAAAACdFJOUwCAmytOGAAAAA5JREFUCJljYFRgEGIAAACvADRfD5mLAAAAAElFTkSuQmCC";
  std::string bytes(static_cast<size_t>(Base64DecodedLength(static_cast<int>(text.size()))), '\0');
  bytes.resize(static_cast<size_t>(
      Base64Decode(reinterpret_cast<uint8_t*>(bytes.data()), text.data(), static_cast<int>(text.size()))));
  const std::string name = Write("claims.png", bytes);
  const size_t before = log_.Messages().size();
  Decoded d;
  size_t largest = 0;
  bool watched = false;
  {
    LargestAllocationWatch watch;
    Png(name, &d);
    largest = watch.Largest();
    watched = watch.Watched();
  }
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.pixels, nullptr);
  const std::vector<std::string> messages = log_.Messages();
  ASSERT_EQ(messages.size(), before + 1) << "one line for the file";
  EXPECT_NE(messages.back().find("claims.png refused"), std::string::npos) << messages.back();
  if (watched) EXPECT_LT(largest, size_t{16} << 20);
}

// The game's largest picture is 800 x 600; a side of 4096 leaves room, and beyond it a
// picture would take more than 64 MB.
TEST_F(ImageDecoderTest, PicturesUpToASideOf4096Decode) {
  struct Case {
    uint32_t width, height;
    bool ok;
  } const cases[] = {{800, 600, true}, {4096, 1, true}, {4097, 1, false}, {1, 4097, false}};
  for (const Case& c : cases) {
    Decoded d;
    Png(Write("side.png", EncodePng(Spec(c.width, c.height, PNG_COLOR_TYPE_GRAY, 8, {}))), &d);
    EXPECT_EQ(d.ok, c.ok) << c.width << "x" << c.height;
  }
}

TEST_F(ImageDecoderTest, JpegColourAndGreyBecomeOpaqueBgra) {
  Decoded colour;
  Jpeg(Write("c.jpg", test_support::EncodeFlatJpeg(5, 3, 200, 100, 50)), &colour);
  ASSERT_TRUE(colour.ok);
  EXPECT_EQ(colour.side, 8u);
  EXPECT_EQ(colour.width, 5u);
  EXPECT_EQ(colour.height, 3u);
  const uint32_t p = colour.At(4, 2);
  EXPECT_EQ(p >> 24, 255u);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 3);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 100, 3);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 50, 3);
  EXPECT_EQ(colour.At(5, 0), 0u);

  Decoded grey;
  Jpeg(Write("g.jpg", EncodeJpeg(2, 2, 1, {90, 90, 90, 90})), &grey);
  ASSERT_TRUE(grey.ok);
  const uint32_t g = grey.At(1, 1);
  EXPECT_EQ(g >> 24, 255u);
  EXPECT_EQ((g >> 16) & 0xFF, g & 0xFF);
  EXPECT_EQ((g >> 8) & 0xFF, g & 0xFF);
  EXPECT_NEAR(static_cast<int>(g & 0xFF), 90, 2);
}

TEST_F(ImageDecoderTest, TruncatedJpegStillDecodesAndCorruptOneFailsWithALogLine) {
  std::vector<uint8_t> stripes;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) stripes.insert(stripes.end(), {static_cast<uint8_t>(y * 4), 0, 0});
  const std::string whole = EncodeJpeg(64, 64, 3, stripes);
  Decoded cut;
  const size_t scan = whole.find("\xFF\xDA");  // the scan's data follows this marker
  ASSERT_NE(scan, std::string::npos);
  Jpeg(Write("cut.jpg", whole.substr(0, scan + (whole.size() - scan) / 2)), &cut);
  ASSERT_TRUE(cut.ok) << log_.Text();
  EXPECT_EQ(cut.width, 64u);
  EXPECT_NEAR(static_cast<int>((cut.At(0, 0) >> 16) & 0xFF), 0, 4) << "the first rows arrived";

  const size_t before = log_.Messages().size();
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string scrambled = whole;
  for (size_t i = 2; i < 200 && i < scrambled.size(); ++i) scrambled[i] = static_cast<char>(0xA5 ^ i);
  const Case cases[] = {{"empty", ""}, {"not a jpeg", "plain text"}, {"scrambled header", scrambled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d;
    Jpeg(Write("bad.jpg", c.bytes), &d);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.pixels, nullptr);
  }
  EXPECT_GE(log_.Messages().size(), before + 3) << "each failure leaves a line";
  Decoded missing;
  Jpeg("missing.jpg", &missing);
  EXPECT_FALSE(missing.ok);
}

}  // namespace

namespace {

// A complete progressive script for a grey picture: the DC coefficient, then each of the 63
// AC coefficients in a scan of its own; with `bits` > 0 every one is sent in a first scan of
// its upper bits and then one refinement scan per lower bit.
std::vector<jpeg_scan_info> OneScanPerCoefficient(int bits) {
  std::vector<jpeg_scan_info> scans;
  for (int k = 0; k < 64; ++k) {
    jpeg_scan_info scan{};
    scan.comps_in_scan = 1;
    scan.component_index[0] = 0;
    scan.Ss = scan.Se = k;
    scan.Ah = 0;
    scan.Al = bits;
    scans.push_back(scan);
    for (int bit = bits; bit > 0; --bit) {
      scan.Ah = bit;
      scan.Al = bit - 1;
      scans.push_back(scan);
    }
  }
  return scans;
}

// Each scan is a pass over the whole picture: a file of hundreds of them would keep the main
// thread busy for seconds at a large size, so the count is refused, whatever the size.
TEST_F(ImageDecoderTest, ProgressiveJpegDecodesUnlessItHasFarMoreScansThanEncodersWrite) {
  std::vector<uint8_t> grey(16 * 16);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i % 16 * 10 + i / 16 * 5);
  std::vector<uint8_t> colour;
  for (uint8_t g : grey) colour.insert(colour.end(), {g, static_cast<uint8_t>(255 - g), 40});
  test_support::JpegLayout usual;
  usual.progressive = true;
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    bool grey = true;  // checked against the grey picture's pixels
  } const cases[] = {
      {"the library's progressive colour script (10 scans)", EncodeJpeg(16, 16, 3, colour, 95, usual), true, false},
      {"the library's progressive grey script (6 scans)", EncodeJpeg(16, 16, 1, grey, 95, usual), true},
      {"64 scans", EncodeJpeg(16, 16, 1, grey, 95, {false, OneScanPerCoefficient(0)}), true},
      {"65 scans", EncodeJpeg(16, 16, 1, grey, 95, {false, [] {
                                auto scans = OneScanPerCoefficient(0);
                                scans.front().Al = 1;  // the DC coefficient in two steps
                                jpeg_scan_info refine = scans.front();
                                refine.Ah = 1;
                                refine.Al = 0;
                                scans.insert(scans.begin() + 1, refine);
                                return scans;
                              }()}),
       false},
      {"704 scans", EncodeJpeg(16, 16, 1, grey, 95, {false, OneScanPerCoefficient(10)}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = log_.Messages().size();
    Decoded d;
    Jpeg(Write("scans.jpg", c.bytes), &d);
    EXPECT_EQ(d.ok, c.ok) << log_.Text();
    if (c.ok) {
      EXPECT_EQ(d.width, 16u);
      if (c.grey) EXPECT_NEAR(static_cast<int>(d.At(3, 5) & 0xFF), grey[5 * 16 + 3], 6);
      continue;
    }
    EXPECT_EQ(d.pixels, nullptr);
    const std::vector<std::string> messages = log_.Messages();
    ASSERT_EQ(messages.size(), before + 1) << "one line for the file";
    EXPECT_NE(messages.back().find("scans.jpg refused: it has more than 64 scans"), std::string::npos)
        << messages.back();
  }
}

// A progressive picture keeps its coefficients in the library's memory until the last scan:
// the largest picture the size limit accepts, in full colour, must fit in what the library
// may use.
TEST_F(ImageDecoderTest, ProgressiveJpegOfTheLargestAcceptedSideDecodes) {
  const uint32_t side = kMaxDecodedSide;
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) pixels[i] = static_cast<uint8_t>(i / 3 / side);
  test_support::JpegLayout layout;
  layout.progressive = true;
  layout.fullColourResolution = true;
  Decoded d;
  Jpeg(Write("large.jpg", EncodeJpeg(side, side, 3, pixels, 75, layout)), &d);
  ASSERT_TRUE(d.ok) << log_.Text();
  EXPECT_EQ(d.side, side);
  EXPECT_NEAR(static_cast<int>((d.At(side - 1, 200) >> 16) & 0xFF), 200, 4);
}

}  // namespace

namespace {

// Arithmetic coding lets a block that changes nothing cost a small fraction of a bit, so a
// file of a thousand bytes can hold sixty scans over the largest picture: more than a second
// of decoding. No encoder of ours writes it: such a file is refused, however it is laid out,
// and the same picture in the usual coding decodes.
TEST_F(ImageDecoderTest, ArithmeticCodedJpegIsRefusedWithOneLogLine) {
  std::vector<uint8_t> colour;
  for (int i = 0; i < 16 * 16; ++i) colour.insert(colour.end(), {static_cast<uint8_t>(i), 90, 200});
  struct Case {
    const char* name;
    test_support::JpegLayout layout;
  } const cases[] = {
      {"one scan", {false, {}, false, true}},
      {"progressive", {true, {}, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::JpegLayout huffman = c.layout;
    huffman.arithmetic = false;
    Decoded usual;
    Jpeg(Write("usual.jpg", EncodeJpeg(16, 16, 3, colour, 95, huffman)), &usual);
    ASSERT_TRUE(usual.ok) << log_.Text();

    const size_t before = log_.Messages().size();
    Decoded d;
    Jpeg(Write("arithmetic.jpg", EncodeJpeg(16, 16, 3, colour, 95, c.layout)), &d);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.pixels, nullptr);
    const std::vector<std::string> messages = log_.Messages();
    ASSERT_EQ(messages.size(), before + 1) << log_.Text();
    EXPECT_NE(messages.back().find("arithmetic.jpg refused: it is arithmetic-coded"), std::string::npos)
        << messages.back();
  }
}

}  // namespace
