#include "core/ui/text_placeholder.h"

#include <algorithm>
#include <cmath>

#include "core/render/vector_font.h"
#include "core/ui/text_block.h"

namespace {

// Fractions of the font's height (top + bottom): a box about as wide and tall as a capital.
constexpr float kLeft = 0.08f;
constexpr float kRight = 0.55f;
constexpr float kAdvance = 0.63f;
constexpr float kStroke = 0.06f;
constexpr float kHeightOfTop = 0.72f;  // of the part above the baseline

float FontHeight(const TVecFont& font) { return std::max(font.GetTop() + font.GetBottom(), 1.0f); }

int Units(float value) { return static_cast<int>(std::lround(value)); }

void AddRect(std::vector<uint8_t>& outline, int left, int top, int right, int bottom) {
  AddOutlinePoint(outline, kVecMove, left, top);
  AddOutlinePoint(outline, kVecLine, right, top);
  AddOutlinePoint(outline, kVecLine, right, bottom);
  AddOutlinePoint(outline, kVecLine, left, bottom);
  AddOutlinePoint(outline, kVecLine, left, top);
}

}  // namespace

bool DrawsAsPlaceholder(uint32_t code) {
  if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return false;                 // controls
  if ((code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E)) return false;  // joiners, marks
  if ((code >= 0x2060 && code <= 0x206F) || code == 0xFEFF) return false;           // invisible operators
  if (code >= 0xFE00 && code <= 0xFE0F) return false;                               // variation selectors
  return true;
}

TPlaceholderMetrics PlaceholderMetrics(const TVecFont& font) {
  const float height = FontHeight(font);
  TPlaceholderMetrics metrics;
  metrics.left = static_cast<float>(Units(kLeft * height));
  metrics.right = static_cast<float>(Units(kRight * height));
  metrics.advance = static_cast<float>(Units(kAdvance * height));
  return metrics;
}

std::vector<uint8_t> PlaceholderOutline(const TVecFont& font) {
  const float height = FontHeight(font);
  const int left = Units(kLeft * height);
  const int right = Units(kRight * height);
  const int top = -Units(kHeightOfTop * std::max(font.GetTop(), 1.0f));
  const int bottom = 0;
  const int stroke = std::max(Units(kStroke * height), 1);
  // Four bars that do not overlap, so the fill rule does not matter.
  std::vector<uint8_t> outline = {kVecFirstFill, 1};
  AddRect(outline, left, top, right, top + stroke);
  AddRect(outline, left, bottom - stroke, right, bottom);
  AddRect(outline, left, top + stroke, left + stroke, bottom - stroke);
  AddRect(outline, right - stroke, top + stroke, right, bottom - stroke);
  AddOutlinePoint(outline, kVecEnd, 0, 0);
  return outline;
}
