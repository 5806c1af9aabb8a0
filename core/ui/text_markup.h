#pragma once
// The text markup: tags in angle brackets (br, /p, a, b, i, u, cursor, center, left,
// right, font, outline, tab and their closing forms) change the style of the characters
// that follow; a backslash shows the next character literally. Tag names match by
// prefix, attribute values must be quoted, colours are hexadecimal RRGGBB (font also
// takes RRGGBBAA). Malformed markup never fails: an unterminated '<' is text and an
// unknown tag is dropped.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/app/color.h"
#include "core/base/str.h"

struct TFontStyle {
  str face;
  int size = 16;
  TColor color;
};

struct TMarkupState {
  static constexpr int kStackSize = 32;
  std::array<TFontStyle, kStackSize> styles;
  int depth = 0;  // may pass the stack's end: extra levels are counted, not stored
  bool bold = false, italic = false, underline = false;
  std::array<int, kStackSize> alignments{};
  int alignDepth = -1;  // -1 = no alignment open
  str linkId;
  TColor linkColor;
  float outlineSize = 0.0f;
  TColor outlineColor;

  const TFontStyle& Top() const { return styles[static_cast<size_t>(depth < kStackSize ? depth : kStackSize - 1)]; }
  // The innermost open alignment (0 left, 1 centre, 2 right), or -1.
  int TopAlignment() const {
    if (alignDepth < 0) return -1;
    return alignments[static_cast<size_t>(alignDepth < kStackSize ? alignDepth : kStackSize - 1)];
  }
};

// What a tag did to the line being laid out.
struct TTagEffect {
  int consumed = 0;
  bool lineDone = false;
  int pad = 0;  // br pad; unchanged unless given
  bool cursor = false;
  bool alignmentChanged = false;
  int tabPosition = 0;  // quarter pixels
};

// Text that did not come from the game's own data (a typed name, a name or a message from a
// hiscore service, a file name) made ready to be shown exactly as it is: '<' and '\\' get the
// markup's escape, so no tag is ever read from it. A byte that does not start a whole UTF-8
// character stands for the Latin-1 character of its value; a broken sequence could otherwise
// swallow the escape that follows it.
str PlainText(const str& text);

// Decodes the UTF-8 character at `index`, leaving the index on its last byte. A sequence
// cut short by the end of the text is read as its lead byte alone.
uint32_t Utf8DecodeAt(const char* text, int length, int& index);

// Copies the tag at text[0] == '<' into `tag` normalised (spaces outside quotes dropped,
// lower case outside values, at most 128 characters); answers the characters consumed, 0
// when the text ends before '>'.
int ReadTag(const char* text, str& tag);
bool TagStartsWith(const str& tag, const char* name);
// The quoted value of the attribute, or false.
bool GetTagAttribute(const str& tag, const char* name, str& value);
// Hexadecimal after an optional '#', up to the first other character; sets `digits`.
uint32_t ParseHexColor(const str& value, int* digits);
void SetColorBytes(TColor& color, unsigned red, unsigned green, unsigned blue, unsigned alpha);

// Applies the tag at the position to the markup state; false when no tag starts there.
bool ParseMarkupTag(const char* text, TMarkupState& state, TTagEffect& effect);
