// Figures for the glyph rasterizer on the default font at 16 pixels per em, written in
// software into a target: a line of text scan-converted afresh (every glyph a cache
// miss) against the same line replayed from the run cache, which is the common case.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/render/glyph_rasterizer.h"
#include "core/render/vector_font.h"

namespace {

constexpr const char* kLine = "The quick brown fox jumps over the lazy dog 0123456789";

const TVecFont& DefaultFont() {
  static const TVecFont font = [] {
    std::ifstream in(std::string(FH_SOURCE_DIR) + "/assets/fonts/default.mvec", std::ios::binary);
    return TVecFont(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  }();
  return font;
}

struct Canvas {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(512 * 32, 0);
  TGlyphTarget target;
  Canvas() {
    target.pixels = pixels.data();
    target.width = 512;
    target.height = 32;
    target.pitch = 512 * 4;
    target.blend = true;
  }
};

void DrawLine(TQzMiniVecDraw& draw, Canvas& canvas) {
  const TVecFont& font = DefaultFont();
  draw.Begin(2, 22, &canvas.target);
  float pen = 0;
  for (const char* c = kLine; *c; ++c) {
    const int glyph = font.FindGlyph(static_cast<uint8_t>(*c));
    draw.DrawGlyph(font.GetGlyphOutline(glyph), static_cast<int>(pen * draw.scaleX), 0);
    pen += font.GetGlyphAdvance(glyph);
  }
  draw.Flush();
}

void BM_ScanConvertLine(benchmark::State& state) {
  Canvas canvas;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto draw = std::make_unique<TQzMiniVecDraw>();
    draw->scaleX = draw->scaleY = 0.64f + 1e-6f * static_cast<float>(round++ % 2);
    state.ResumeTiming();
    DrawLine(*draw, canvas);
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::string(kLine).size()));
}
BENCHMARK(BM_ScanConvertLine);

void BM_ReplayLine(benchmark::State& state) {
  Canvas canvas;
  TQzMiniVecDraw draw;
  draw.scaleX = draw.scaleY = 0.64f;
  DrawLine(draw, canvas);  // fills the cache
  for (auto _ : state) {
    DrawLine(draw, canvas);
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::string(kLine).size()));
}
BENCHMARK(BM_ReplayLine);

}  // namespace
