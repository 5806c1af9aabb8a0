// Feeds arbitrary bytes to the vector font reader: every query must stay inside the image,
// and every outline must end in an end command within the font's memory. The first glyphs
// are then drawn by the glyph rasterizer into a small software target, with a scale,
// rotation, slant and stroke taken from the header bytes the reader skips.
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/render/glyph_rasterizer.h"
#include "core/render/vector_font.h"

namespace {

// Steps through one outline as the rasterizer does; stops on the end command or a byte
// that is no command.
void WalkOutline(const uint8_t* p) {
  static const int kLength[] = {0, 1, 2, 2, 5, 5, 9, 4};
  for (;;) {
    const uint8_t command = *p;
    if (command == kVecEnd || command == 0 || command > kVecEnd) return;
    p += kLength[command];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  TVecFont font(std::vector<uint8_t>(data, data + size));
  volatile float sink = font.GetTop() + font.GetBottom() + font.GetPaddedExtent(true);
  for (int i = -1; i <= font.GetGlyphCount(); ++i) {
    sink = sink + font.GetGlyphAdvance(i) + font.GetGlyphLeft(i) + font.GetGlyphRight(i) + font.GetGlyphScale(i);
    if (const uint8_t* outline = font.GetGlyphOutline(i)) WalkOutline(outline);
  }
  (void)font.FindGlyph(size ? data[0] : 0);
  (void)sink;

  if (size < 12 || font.GetGlyphCount() == 0) return 0;
  TQzMiniVecDraw draw;
  draw.scaleX = 0.25f * (data[6] % 32 + 1);
  draw.scaleY = 0.25f * (data[7] % 32 + 1);
  const float angle = data[8] * (6.2831853f / 256.0f);
  draw.cosine = std::cos(angle);
  draw.sine = data[8] ? std::sin(angle) : 0.0f;
  draw.slant = (data[9] & 1) != 0;
  draw.strokeWidths = {static_cast<float>(data[10] & 3), static_cast<float>((data[10] >> 2) & 3)};
  std::vector<uint32_t> pixels(64 * 64, 0);
  TGlyphTarget target;
  target.pixels = pixels.data();
  target.width = target.height = 64;
  target.pitch = 64 * 4;
  target.blend = (data[11] & 1) != 0;
  target.copy = (data[11] & 2) != 0;
  draw.Begin(8.25f, 40.5f, &target);
  for (int i = 0; i < font.GetGlyphCount() && i < 4; ++i) draw.DrawGlyph(font.GetGlyphOutline(i), i * 37 - 50, i * 5);
  draw.Flush();
  return 0;
}
