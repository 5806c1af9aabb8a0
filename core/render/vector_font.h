#pragma once
// TVecFont: a vector font read whole from an "MVC4" file image. Each glyph has a record
// (code, box, advance) and an outline, a byte stream of drawing commands that the glyph
// rasterizer fills at any size (glyph_rasterizer.h). Metrics and coordinates are stored
// in 1/128 of a font unit; y grows downward and negative tops lie above the baseline.

#include <cstddef>
#include <cstdint>
#include <vector>

// Outline commands, one byte each, followed by their operands.
enum TVecOutlineCommand : uint8_t {
  kVecNewPath = 1,     // following fills belong to a new path drawn above the earlier ones
  kVecFirstFill = 2,   // uint8 fill number
  kVecSecondFill = 3,  // uint8 fill number
  kVecMove = 4,        // int16 x, y
  kVecLine = 5,        // int16 x, y
  kVecQuadratic = 6,   // int16 cx, cy, x, y
  kVecColour = 7,      // uint8 r, g, b
  kVecEnd = 8,
};

// The part of the line cell taken by the font's top and bottom extents.
float VecFontInnerFraction();

class TVecFont {
 public:
  static constexpr size_t kHeaderSize = 12;
  static constexpr size_t kRecordSize = 18;

  // Takes the file image. An image that is not "MVC4", or whose glyph table does not fit
  // in it, gives an empty font (one log line).
  explicit TVecFont(std::vector<uint8_t> image);

  int GetGlyphCount() const { return glyphCount_; }
  // Glyph index of a character code, or -1.
  int FindGlyph(uint32_t code) const;
  float GetGlyphAdvance(int glyph) const;
  float GetGlyphLeft(int glyph) const;
  float GetGlyphRight(int glyph) const;
  // The glyph's outline commands; null out of range. An outline always ends in an end
  // command within memory the font owns, however the file is damaged.
  const uint8_t* GetGlyphOutline(int glyph) const;
  // The shrink factor that keeps a tall glyph inside the padded line cell; 1.0 out of range.
  float GetGlyphScale(int glyph) const;

  // Font extents in font units: top is positive above the baseline.
  float GetTop() const { return top_; }
  float GetBottom() const { return bottom_; }
  // The margin above (top) or below the extents inside the line cell.
  float GetPaddedExtent(bool top) const;

  bool GetFlag() const { return flag_; }
  float GetFixedValue() const { return fixedValue_; }

 private:
  bool InRange(int glyph) const { return glyph >= 0 && glyph < glyphCount_; }
  int16_t RecordField(int glyph, size_t offset) const;
  uint32_t RecordOffset(int glyph) const;

  std::vector<uint8_t> data_;  // the file image followed by a run of end commands
  size_t fileSize_ = 0;
  int32_t glyphCount_ = 0;
  std::vector<uint32_t> codes_;
  std::vector<float> scales_;
  float top_ = 0.0f;
  float bottom_ = 0.0f;
  bool flag_ = false;
  float fixedValue_ = 1.0f;
};
