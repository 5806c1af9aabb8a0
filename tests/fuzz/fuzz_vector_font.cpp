// Feeds arbitrary bytes to the vector font reader: every query must stay inside the image,
// and every outline must end in an end command within the font's memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/app/vector_font.h"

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
  return 0;
}
