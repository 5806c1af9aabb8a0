#include "core/render/vector_font.h"

#include <algorithm>
#include <cstring>

#include "core/base/log.h"

namespace {

constexpr float kTopMargin = 0.15f;
constexpr float kBottomMargin = 0.05f;
constexpr float kUnitsPerStored = 1.0f / 128.0f;

// The longest command is 9 bytes; this many end commands after the image make any
// outline stop inside the buffer, even one cut off in the middle of its operands.
constexpr size_t kEndPadding = 9;

// Field offsets inside a glyph record.
constexpr size_t kLeft = 4, kRight = 6, kTopField = 8, kBottomField = 10, kAdvance = 12, kOutline = 14;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

float VecFontInnerFraction() { return 1.0f - kTopMargin - kBottomMargin; }

TVecFont::TVecFont(std::vector<uint8_t> image) : data_(std::move(image)) {
  fileSize_ = data_.size();
  if (fileSize_ < 4 || std::memcmp(data_.data(), "MVC4", 4) != 0) return;
  if (fileSize_ < kHeaderSize) {
    DebugLog("TVecFont: font image of %u bytes has no complete header", static_cast<unsigned>(fileSize_));
    return;
  }
  const size_t count = ReadU16(data_.data() + 4);
  if (kHeaderSize + count * kRecordSize > fileSize_) {
    DebugLog("TVecFont: %u glyph records do not fit in a font image of %u bytes", static_cast<unsigned>(count),
             static_cast<unsigned>(fileSize_));
    return;
  }
  data_.insert(data_.end(), kEndPadding, kVecEnd);
  glyphCount_ = static_cast<int32_t>(count);
  codes_.resize(count);
  for (size_t i = 0; i < count; ++i) codes_[i] = ReadU32(data_.data() + kHeaderSize + i * kRecordSize);

  const int w = FindGlyph('W');
  if (w >= 0) {
    top_ = -RecordField(w, kTopField) * kUnitsPerStored;
  } else {
    // Without 'W' the tallest character of the basic range stands in for it.
    for (int i = 0; i < glyphCount_; ++i)
      if (codes_[i] < 128) top_ = std::max(top_, -RecordField(i, kTopField) * kUnitsPerStored);
    if (glyphCount_ > 0) DebugLog("TVecFont: the font has no glyph for 'W'; its top is taken from its tallest glyph");
  }
  for (int i = 0; i < glyphCount_; ++i) {
    if (codes_[i] >= 128 || codes_[i] == '_') continue;
    bottom_ = std::max(bottom_, RecordField(i, kBottomField) * kUnitsPerStored);
  }

  const float a = top_ + GetPaddedExtent(true);
  const float b = bottom_ + GetPaddedExtent(false);
  scales_.assign(count, 1.0f);
  for (int i = 0; i < glyphCount_; ++i) {
    const float t = -RecordField(i, kTopField) * kUnitsPerStored;
    const float bt = RecordField(i, kBottomField) * kUnitsPerStored;
    // A cell of no height on one side cannot hold anything there; leave such glyphs alone.
    const float overTop = a > 0.0f ? t / a : 0.0f;
    const float overBottom = b > 0.0f ? bt / b : 0.0f;
    if (overTop > 1.0f || overBottom > 1.0f) scales_[i] = 1.0f / std::max(overTop, overBottom);
  }
}

int TVecFont::FindGlyph(uint32_t code) const {
  const auto it = std::lower_bound(codes_.begin(), codes_.end(), code);
  if (it == codes_.end() || *it != code) return -1;
  return static_cast<int>(it - codes_.begin());
}

int16_t TVecFont::RecordField(int glyph, size_t offset) const {
  return static_cast<int16_t>(ReadU16(data_.data() + kHeaderSize + glyph * kRecordSize + offset));
}

uint32_t TVecFont::RecordOffset(int glyph) const {
  return ReadU32(data_.data() + kHeaderSize + glyph * kRecordSize + kOutline);
}

float TVecFont::GetGlyphAdvance(int glyph) const {
  return InRange(glyph) ? RecordField(glyph, kAdvance) * kUnitsPerStored : 0.0f;
}
float TVecFont::GetGlyphLeft(int glyph) const {
  return InRange(glyph) ? RecordField(glyph, kLeft) * kUnitsPerStored : 0.0f;
}
float TVecFont::GetGlyphRight(int glyph) const {
  return InRange(glyph) ? RecordField(glyph, kRight) * kUnitsPerStored : 0.0f;
}

const uint8_t* TVecFont::GetGlyphOutline(int glyph) const {
  if (!InRange(glyph)) return nullptr;
  const uint32_t offset = RecordOffset(glyph);
  // An offset past the file points into the end commands: the glyph draws nothing.
  if (offset >= fileSize_) return data_.data() + fileSize_;
  return data_.data() + offset;
}

float TVecFont::GetGlyphScale(int glyph) const { return InRange(glyph) ? scales_[glyph] : 1.0f; }

float TVecFont::GetPaddedExtent(bool top) const {
  const float cell = (top_ + bottom_) / VecFontInnerFraction();
  return (top ? kTopMargin : kBottomMargin) * cell;
}
