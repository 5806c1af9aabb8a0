#pragma once
// The placeholder box: a character that neither the font in force nor the fallback font
// has is drawn as a hollow box with the width of a letter, so a name typed in any script
// keeps every character visible and in its place. Control and invisible format characters
// stay without a glyph and take no room.

#include <cstdint>
#include <vector>

class TVecFont;

// Whether a character missing from every font shows as the box.
bool DrawsAsPlaceholder(uint32_t code);

// The box's metrics in the font's units, like a glyph's.
struct TPlaceholderMetrics {
  float left = 0.0f;
  float right = 0.0f;
  float advance = 0.0f;
};
TPlaceholderMetrics PlaceholderMetrics(const TVecFont& font);

// The box's outline commands (glyph_rasterizer.h), sized for the font, origin on the baseline.
std::vector<uint8_t> PlaceholderOutline(const TVecFont& font);
