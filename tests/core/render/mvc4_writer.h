#pragma once
// Builds "MVC4" font images in tests: glyph records with their outlines appended after
// the table, plus an outline byte writer.

#include <cstdint>
#include <vector>

#include "core/render/vector_font.h"

namespace test_fonts {

// Outline bytes, in stored units (1/128 of a font unit).
class OutlineWriter {
 public:
  OutlineWriter& Op(uint8_t command) { return Byte(command); }
  OutlineWriter& Fill(uint8_t k) { return Byte(kVecFirstFill).Byte(k); }
  OutlineWriter& SecondFill(uint8_t k) { return Byte(kVecSecondFill).Byte(k); }
  OutlineWriter& Move(int x, int y) { return Byte(kVecMove).Word(x).Word(y); }
  OutlineWriter& Line(int x, int y) { return Byte(kVecLine).Word(x).Word(y); }
  OutlineWriter& Quad(int cx, int cy, int x, int y) { return Byte(kVecQuadratic).Word(cx).Word(cy).Word(x).Word(y); }
  OutlineWriter& Colour(uint8_t r, uint8_t g, uint8_t b) { return Byte(kVecColour).Byte(r).Byte(g).Byte(b); }
  OutlineWriter& NewPath() { return Byte(kVecNewPath); }
  OutlineWriter& End() { return Byte(kVecEnd); }
  // A closed axis-aligned rectangle.
  OutlineWriter& Rect(int x0, int y0, int x1, int y1) {
    return Move(x0, y0).Line(x1, y0).Line(x1, y1).Line(x0, y1).Line(x0, y0);
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  OutlineWriter& Byte(int v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  OutlineWriter& Word(int v) { return Byte(v & 0xFF).Byte((v >> 8) & 0xFF); }
  std::vector<uint8_t> bytes_;
};

struct Glyph {
  uint32_t code = 0;
  int16_t left = 0, right = 0, top = 0, bottom = 0, advance = 0;
  std::vector<uint8_t> outline{kVecEnd};
};

inline void Put16(std::vector<uint8_t>& out, size_t at, int v) {
  out[at] = static_cast<uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The glyphs are written in the order given (callers sort them unless that is the point).
inline std::vector<uint8_t> BuildFont(const std::vector<Glyph>& glyphs) {
  std::vector<uint8_t> out(TVecFont::kHeaderSize + TVecFont::kRecordSize * glyphs.size(), 0);
  out[0] = 'M', out[1] = 'V', out[2] = 'C', out[3] = '4';
  Put16(out, 4, static_cast<int>(glyphs.size()));
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const Glyph& g = glyphs[i];
    const size_t at = TVecFont::kHeaderSize + TVecFont::kRecordSize * i;
    Put32(out, at, g.code);
    Put16(out, at + 4, g.left);
    Put16(out, at + 6, g.right);
    Put16(out, at + 8, g.top);
    Put16(out, at + 10, g.bottom);
    Put16(out, at + 12, g.advance);
    Put32(out, at + 14, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), g.outline.begin(), g.outline.end());
  }
  return out;
}

}  // namespace test_fonts
