// Compressed text and colour-profile chunks that each stay under the per-allocation bound
// but together inflate to far more than any picture needs.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cmath>
#include <vector>
#include <cstdint>
#include <string>

#include "core/render/glyph_rasterizer.h"
#include "core/render/image_decoder.h"
#include "tests/core/render/mvc4_writer.h"
#include "tests/support/image_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void*) __attribute__((weak));

namespace {

// Peak of the bytes live at once while it watches (sanitizer builds only).
class PeakWatch {
 public:
  PeakWatch() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size &&
                                  __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
    watched_ = installed;
    live_ = 0;
    peak_ = 0;
    watching_ = true;
  }
  ~PeakWatch() { watching_ = false; }
  bool Watched() const { return watched_; }
  size_t Peak() const { return peak_; }

 private:
  static void OnAllocate(const volatile void*, size_t size) {
    if (!watching_) return;
    const int64_t now = live_ += static_cast<int64_t>(size);
    size_t seen = peak_;
    while (now > 0 && static_cast<size_t>(now) > seen && !peak_.compare_exchange_weak(seen, size_t(now))) {
    }
  }
  static void OnFree(const volatile void* p) {
    if (!watching_ || !p) return;
    live_ -= static_cast<int64_t>(__sanitizer_get_allocated_size(p));
  }
  static inline std::atomic<bool> watching_{false};
  static inline std::atomic<int64_t> live_{0};
  static inline std::atomic<size_t> peak_{0};
  bool watched_ = false;
};

void BigEndian(std::string& out, uint32_t v) {
  out += char(v >> 24);
  out += char(v >> 16);
  out += char(v >> 8);
  out += char(v);
}

std::string Chunk(const char type[5], const std::string& data) {
  std::string out;
  BigEndian(out, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  out += body;
  BigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
  return out;
}

std::string Deflated(size_t zeros) {
  const std::string plain(zeros, 'a');
  uLongf size = compressBound(plain.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()), plain.size(), 9);
  out.resize(size);
  return out;
}

TEST(ImageDecoderBombs, ManyInflatingTextChunksAreNotAllKeptAtOnce) {
  test_support::TempFolder folder;
  test_support::ScopedWorkingFolder in(folder.Path());
  test_support::LogCapture log;
  const std::string plain = test_support::EncodePng(test_support::PngSpec{});
  // A plain 1 x 1 picture, with 120 zTXt chunks of 7 MB of text each after its header.
  const size_t headerEnd = 8 + 25;
  const std::string text = std::string("Comment") + '\0' + '\0' + Deflated(7'000'000);
  std::string bytes = plain.substr(0, headerEnd);
  for (int i = 0; i < 120; ++i) bytes += Chunk("zTXt", text);
  bytes += plain.substr(headerEnd);
  folder.WriteFile("bomb.png", bytes);
  uint32_t* pixels = nullptr;
  uint32_t w = 0, h = 0, side = 0;
  bool alpha = false;
  size_t peak = 0;
  bool watched = false;
  {
    PeakWatch watch;
    DecodePng(str("::bomb.png"), &pixels, &w, &h, &side, &alpha);
    peak = watch.Peak();
    watched = watch.Watched();
  }
  ReleasePngPixels(pixels);
  ASSERT_TRUE(watched);
  EXPECT_LT(peak, size_t{64} << 20) << "a " << bytes.size() << "-byte file held " << (peak >> 20) << " MB at once";
}

// Scales that are negative, denormal or infinite, and stroke widths that are not numbers,
// reach the rasterizer from broken animations: nothing on the way may be undefined.
TEST(GlyphRasterizerOddScales, OddScalesAndStrokeWidthsStayDefined) {
  const std::vector<uint8_t> square = test_fonts::OutlineWriter().Fill(1).Rect(128, 128, 640, 640).End().Bytes();
  std::vector<uint32_t> pixels(16 * 16, 0);
  TGlyphTarget target;
  target.pixels = pixels.data();
  target.width = target.height = 16;
  target.pitch = 16 * 4;
  target.copy = true;
  for (float scale : {-INFINITY, -3e38f, -4.0f, -1e-45f, 1e-45f, 1e-38f, 1e-30f, 1e30f}) {
    for (float stroke : {0.0f, 2.0f, NAN, INFINITY, -3e38f, 3e38f}) {
      TQzMiniVecDraw draw;
      draw.SetColour(TQzMiniVecDraw::kTextColour, TColor(1, 0, 0, 1), 1.0f);
      draw.SetColour(TQzMiniVecDraw::kFirstStroke, TColor(0, 1, 0, 1), 1.0f);
      draw.scaleX = draw.scaleY = scale;
      draw.strokeWidths = {stroke, 0.0f};
      draw.sine = 0.70710678f;
      draw.cosine = 0.70710678f;
      if (draw.Begin(4.0f, 4.0f, &target)) {
        draw.DrawGlyph(square.data(), 0, 0);
        draw.DrawGlyph(square.data(), 2147483647, -2147483647);
      }
      draw.Flush();
    }
  }
  SUCCEED();
}

}  // namespace
