#include "core/ui/text_markup.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxTag = 128;
constexpr int kMaxTabPixels = 1000000;

// Tag names in the order they are tried: the first prefix that matches wins.
const char* const kTagNames[] = {"br",     "/p",      "a",     "/a",    "b",      "/b",      "i",       "/i",
                                 "u",      "/u",      "cursor", "center", "/center", "left",  "/left",   "right",
                                 "/right", "font",    "/font", "outline", "/outline", "tab"};

bool ReadIntAttribute(const str& tag, const char* name, int& value) {
  str text;
  if (!GetTagAttribute(tag, name, text)) return false;
  // Out-of-range numbers stop at the ends of int rather than wrapping.
  const long number = std::strtol(text.c_str(), nullptr, 10);
  value = static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
  return true;
}

// The length of the well-formed UTF-8 character at text[0] (no overlong forms, surrogates or
// code points past U+10FFFF), or 0.
int WholeUtf8Length(const unsigned char* text, size_t left) {
  const unsigned char lead = text[0];
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < static_cast<size_t>(length) || text[1] < low || text[1] > high) return 0;
  for (int i = 2; i < length; ++i)
    if ((text[i] & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

str PlainText(const str& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
  const size_t size = static_cast<size_t>(text.length());
  std::string shown;
  shown.reserve(size + size / 8);
  for (size_t i = 0; i < size;) {
    const int length = WholeUtf8Length(bytes + i, size - i);
    if (length == 0) {
      char latin1[4];
      shown.append(latin1, static_cast<size_t>(Utf8Encode(bytes[i], latin1)));
      ++i;
      continue;
    }
    if (bytes[i] == '<' || bytes[i] == '\\') shown += '\\';
    shown.append(reinterpret_cast<const char*>(bytes + i), static_cast<size_t>(length));
    i += static_cast<size_t>(length);
  }
  return str(shown.c_str());
}

uint32_t Utf8DecodeAt(const char* text, int length, int& index) {
  const auto byte = [&](int i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(index);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (index + extra >= length) return lead;
  uint32_t code;
  if (extra == 3) {
    code = (lead & 7u) << 18 | (byte(index + 1) & 0x3Fu) << 12 | (byte(index + 2) & 0x3Fu) << 6 | (byte(index + 3) & 0x3Fu);
  } else if (extra == 2) {
    code = (lead & 0x0Fu) << 12 | (byte(index + 1) & 0x3Fu) << 6 | (byte(index + 2) & 0x3Fu);
  } else if (extra == 1) {
    code = (lead & 0x1Fu) << 6 | (byte(index + 1) & 0x3Fu);
  } else {
    code = lead;
  }
  index += extra;
  return code;
}

int ReadTag(const char* text, str& tag) {
  char buffer[kMaxTag + 1];
  int n = 0;
  bool quoted = false, inValue = false;
  int i = 0;
  for (; text[i] != 0; ++i) {
    const char c = text[i];
    if (c == '>') {
      buffer[n] = 0;
      tag = buffer;
      return i + 1;
    }
    if (n == kMaxTag) {
      // A tag too long for the buffer ends here; what follows is read as text.
      buffer[n] = 0;
      tag = buffer;
      return i;
    }
    if (c == '"' || c == '\'') quoted = !quoted;
    if (c == ' ') {
      inValue = false;
      if (!quoted) continue;
    }
    if (c == '=') inValue = true;
    buffer[n++] = inValue ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return 0;
}

bool TagStartsWith(const str& tag, const char* name) {
  // The tag text begins with '<'.
  return std::strncmp(tag.c_str() + 1, name, std::strlen(name)) == 0;
}

bool GetTagAttribute(const str& tag, const char* name, str& value) {
  const char* text = tag.c_str();
  const char* at = std::strstr(text, name);
  if (!at) return false;
  const char* open = std::strchr(at, '"');
  char quote = '"';
  if (!open) {
    open = std::strchr(at, '\'');
    quote = '\'';
  }
  if (!open) return false;
  const char* close = std::strchr(open + 1, quote);
  if (!close) close = std::strchr(open + 1, quote == '"' ? '\'' : '"');
  if (!close) return false;
  value = str(open + 1, static_cast<int>(close - open - 1));
  return true;
}

uint32_t ParseHexColor(const str& value, int* digits) {
  const char* p = value.c_str();
  if (*p == '#') ++p;
  uint32_t result = 0;
  int count = 0;
  for (; std::isxdigit(static_cast<unsigned char>(*p)); ++p, ++count) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    result = result << 4 | static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  if (digits) *digits = count;
  return result;
}

void SetColorBytes(TColor& color, unsigned red, unsigned green, unsigned blue, unsigned alpha) {
  color = TColor(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
}

namespace {

void SetRgb(TColor& color, uint32_t rgb) { SetColorBytes(color, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255); }

void ApplyTag(const str& tag, int which, TMarkupState& s, TTagEffect& effect) {
  str value;
  switch (which) {
    case 0:  // br
      effect.lineDone = true;
      ReadIntAttribute(tag, "pad", effect.pad);
      break;
    case 1:  // /p
      effect.lineDone = true;
      break;
    case 2:  // a
      if (GetTagAttribute(tag, "id", value)) s.linkId = value;
      if (GetTagAttribute(tag, "color", value))
        SetRgb(s.linkColor, ParseHexColor(value, nullptr));
      else
        s.linkColor = s.Top().color;
      break;
    case 3:  // /a
      s.linkId = "";
      s.linkColor = s.Top().color;
      break;
    case 4: s.bold = true; break;
    case 5: s.bold = false; break;
    case 6: s.italic = true; break;
    case 7: s.italic = false; break;
    case 8: s.underline = true; break;
    case 9: s.underline = false; break;
    case 10: effect.cursor = true; break;
    case 11:
    case 13:
    case 15: {  // center, left, right
      ++s.alignDepth;
      if (s.alignDepth < TMarkupState::kStackSize)
        s.alignments[static_cast<size_t>(s.alignDepth)] = which == 11 ? 1 : which == 13 ? 0 : 2;
      effect.lineDone = effect.alignmentChanged = true;
      break;
    }
    case 12:
    case 14:
    case 16:
      if (s.alignDepth >= 0) --s.alignDepth;
      effect.lineDone = effect.alignmentChanged = true;
      break;
    case 17: {  // font
      ++s.depth;
      if (s.depth < TMarkupState::kStackSize) {
        TFontStyle& style = s.styles[static_cast<size_t>(s.depth)];
        style = s.styles[static_cast<size_t>(s.depth - 1)];
        int size = 0;
        if (ReadIntAttribute(tag, "size", size)) style.size = size;
        if (GetTagAttribute(tag, "color", value)) {
          int digits = 0;
          const uint32_t v = ParseHexColor(value, &digits);
          if (digits == 8)
            SetColorBytes(style.color, v >> 24, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
          else
            SetRgb(style.color, v);
        }
        if (GetTagAttribute(tag, "face", value)) style.face = value;
      }
      break;
    }
    case 18:
      if (s.depth > 0) --s.depth;
      break;
    case 19: {  // outline
      if (GetTagAttribute(tag, "color", value)) SetRgb(s.outlineColor, ParseHexColor(value, nullptr));
      int size = 2;
      ReadIntAttribute(tag, "size", size);
      s.outlineSize = static_cast<float>(size);
      break;
    }
    case 20:
      s.outlineSize = 0.0f;
      s.outlineColor = TColor();
      break;
    case 21: {  // tab
      int pos = 0;
      // Positions are kept in quarter pixels; one far beyond any text box stops there.
      if (ReadIntAttribute(tag, "pos", pos)) effect.tabPosition = std::clamp(pos, -kMaxTabPixels, kMaxTabPixels) * 4;
      break;
    }
    default: break;
  }
}

}  // namespace

bool ParseMarkupTag(const char* text, TMarkupState& state, TTagEffect& effect) {
  if (text[0] != '<') return false;
  str tag;
  const int consumed = ReadTag(text, tag);
  if (consumed == 0) return false;
  effect.consumed = consumed;
  const int count = static_cast<int>(sizeof(kTagNames) / sizeof(kTagNames[0]));
  for (int i = 0; i < count; ++i) {
    if (TagStartsWith(tag, kTagNames[i])) {
      ApplyTag(tag, i, state, effect);
      break;
    }
  }
  return true;
}
