#include "core/online/hiscore_xml_text.h"

#include <cctype>
#include <cstdint>
#include <vector>

namespace {

// The byte of a reference "&#N;" at `at` with N from 128 to 255; false for anything else.
bool HighByteReferenceAt(const std::string& text, size_t at, unsigned& byte, size_t& length) {
  if (text.compare(at, 2, "&#") != 0) return false;
  size_t end = at + 2;
  unsigned value = 0;
  while (end < text.size() && end - at < 6 && text[end] >= '0' && text[end] <= '9')
    value = value * 10 + static_cast<unsigned>(text[end++] - '0');
  if (end == at + 2 || end >= text.size() || text[end] != ';' || value < 0x80 || value > 0xFF) return false;
  byte = value;
  length = end + 1 - at;
  return true;
}

// The code point of the UTF-8 character that starts at `bytes[first]`, or 0 when none does;
// `count` gets its length.
uint32_t Utf8CharacterAt(const std::vector<unsigned>& bytes, size_t first, size_t& count) {
  const unsigned lead = bytes[first];
  count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (count == 0 || first + count > bytes.size()) return 0;
  uint32_t code = lead & (0x7F >> count);
  for (size_t i = 1; i < count; ++i) {
    if ((bytes[first + i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (bytes[first + i] & 0x3F);
  }
  const uint32_t least = count == 2 ? 0x80 : count == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return code;
}

}  // namespace

std::string ReferenceCharactersNotBytes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    std::vector<unsigned> bytes;
    std::vector<std::string> spelled;
    unsigned byte = 0;
    size_t length = 0;
    while (at < text.size() && HighByteReferenceAt(text, at, byte, length)) {
      bytes.push_back(byte);
      spelled.push_back(text.substr(at, length));
      at += length;
    }
    for (size_t i = 0; i < bytes.size();) {
      size_t count = 0;
      if (const uint32_t code = Utf8CharacterAt(bytes, i, count)) {
        out += "&#" + std::to_string(code) + ";";
        i += count;
      } else {
        out += spelled[i++];
      }
    }
    if (bytes.empty()) out += text[at++];
  }
  return out;
}


namespace {

void AppendUtf8(uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

constexpr uint32_t kReplacementCharacter = 0xFFFD;
// Larger than any character: a longer number only needs to stay past it.
constexpr uint32_t kPastLastCharacter = 0x110000;

bool IsDigitOf(char c, bool hex) {
  return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
}

uint32_t DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
  return static_cast<uint32_t>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
}

// Reads a reference "&#N;" or "&#xH;" at `at`: false when the text there is none. `code` gets
// the number (kPastLastCharacter when it is larger) and `length` the reference's length.
bool ReferenceAt(const std::string& xml, size_t at, uint32_t& code, size_t& length) {
  if (xml.compare(at, 2, "&#") != 0) return false;
  const bool hex = at + 2 < xml.size() && (xml[at + 2] == 'x' || xml[at + 2] == 'X');
  const size_t digits = at + (hex ? 3 : 2);
  size_t end = digits;
  code = 0;
  for (; end < xml.size() && IsDigitOf(xml[end], hex); ++end)
    if (code < kPastLastCharacter) code = code * (hex ? 16 : 10) + DigitValue(xml[end]);
  if (code > kPastLastCharacter) code = kPastLastCharacter;
  if (end == digits || end >= xml.size() || xml[end] != ';') return false;
  length = end + 1 - at;
  return true;
}

bool IsCharacter(uint32_t code) { return code > 0 && code < kPastLastCharacter && (code < 0xD800 || code > 0xDFFF); }

}  // namespace

std::string ResolveCharacterReferences(const std::string& xml) {
  std::string out;
  out.reserve(xml.size());
  size_t at = 0;
  while (at < xml.size()) {
    if (xml.compare(at, 2, "&#") != 0) {
      out += xml[at++];
      continue;
    }
    uint32_t code = 0;
    size_t length = 0;
    if (!ReferenceAt(xml, at, code, length)) {
      // The XML reader would take any "&#...;" for a byte: this one shows as it was written.
      out += "&amp;#";
      at += 2;
      continue;
    }
    if (!IsCharacter(code)) {
      AppendUtf8(kReplacementCharacter, out);
    } else if (code < 0x80) {
      // Left to the XML reader in the form it reads, so "<" and "&" stay text, not markup.
      out += "&#" + std::to_string(code) + ";";
    } else {
      AppendUtf8(code, out);
    }
    at += length;
  }
  return out;
}
