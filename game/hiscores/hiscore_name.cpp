#include "game/hiscores/hiscore_name.h"

#include <string>

#include "core/ui/text_markup.h"

namespace {

// The plain form of U+00C0 to U+017F: Latin-1's letters and Latin Extended-A.
constexpr uint32_t kFirstLatin = 0xC0;
const char* const kLatinPlain[] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // U+00C0
    "D", "N", "O", "O", "O", "O", "O", "", "O", "U", "U", "U", "U", "Y", "Th", "ss",   // U+00D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // U+00E0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",   // U+00F0
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",    // U+0100
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",    // U+0110
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",    // U+0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",  // U+0130
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",    // U+0140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",  // U+0150
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",    // U+0160
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",    // U+0170
};
constexpr uint32_t kLatinCount = sizeof kLatinPlain / sizeof kLatinPlain[0];

// Romanian's letters with a comma below, U+0218 to U+021B.
constexpr uint32_t kFirstCommaBelow = 0x218;
const char* const kCommaBelowPlain[] = {"S", "s", "T", "t"};

std::string PlainForm(uint32_t code) {
  if (code >= 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
  if (code >= kFirstLatin && code < kFirstLatin + kLatinCount) return kLatinPlain[code - kFirstLatin];
  if (code >= kFirstCommaBelow && code < kFirstCommaBelow + 4) return kCommaBelowPlain[code - kFirstCommaBelow];
  return std::string();
}

}  // namespace

str HiscoreSendableName(const str& name) {
  const char* text = name.c_str();
  const int length = name.length();
  std::string sendable;
  for (int i = 0; i < length; ++i) sendable += PlainForm(Utf8DecodeAt(text, length, i));
  return str(sendable.c_str());
}
