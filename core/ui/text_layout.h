#pragma once
// Laying text out: the text is read once from the start, markup is applied where it stands,
// and characters are measured run by run with the font in force (or with the fallback font
// for characters that font lacks). A line ends at a line-ending tag, an alignment tag or a
// '\n', or when it grows past the box: then at its last space, or inside a word longer than
// the box before the character that overflows. While a line is built, horizontal positions
// are kept in quarter pixels; runs and lines store whole pixels.

#include <memory>
#include <vector>

#include "core/app/color.h"
#include "core/base/str.h"
#include "core/ui/text_markup.h"

class TVecFont;

// Characters that share font, size, colour, style, link and outline.
struct TTextRun {
  TVecFont* font = nullptr;
  TVecFont* primaryFont = nullptr;  // set only while the run draws from the fallback font
  float scale = 0.0f;               // quarter pixels per font unit
  int size = 0;                     // pixels; 0 for a run without glyphs
  int ascent = 0;                   // quarter pixels
  TColor color;
  bool bold = false, italic = false, underline = false;
  bool cursor = false;  // a cursor tag ended this run
  int first = 0;        // byte indices into the text, inclusive
  int last = -2;        // -2 while open; first - 1 for an empty run
  int startX = 0, endX = 0;  // pixels from the line origin
  str linkId;
  TColor linkColor;
  float outlineSize = 0.0f;
  TColor outlineColor;
  int tabPosition = 0;  // quarter pixels; 0 = none
};

struct TTextLine {
  int height = 0;   // pixels
  int ascent = 0;   // quarter pixels
  int originX = 0;  // pixels
  float fractionX = 0.0f;
  std::vector<TTextRun> runs;
};

// Horizontal alignment of a line, as the markup's alignment tags number it.
enum TLineAlignment { kLineLeft = 0, kLineCenter = 1, kLineRight = 2 };

struct TTextLayout {
  std::vector<std::shared_ptr<TTextLine>> lines;
  int totalHeight = 0;  // pixels: the sum of the line heights
};

// Lays the text out in a box `boxWidth` pixels wide. `markup` holds the block's own style
// in entry 0 and is left as the end of the text leaves it. Lines outside any alignment tag
// take `blockAlignment`. In legacy wrap mode a word longer than the box keeps its
// overflowing character on the line.
TTextLayout LayOutText(const str& text, TMarkupState& markup, int boxWidth, TLineAlignment blockAlignment,
                       bool legacyWrap);
