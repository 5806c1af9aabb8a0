#include "core/online/hiscore_xml_text.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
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

// The character named by a reference "&#N;" or "&#xH;" at `at`, or 0; `length` gets its length.
uint32_t ReferenceAt(const std::string& xml, size_t at, size_t& length) {
  if (xml.compare(at, 2, "&#") != 0) return 0;
  const bool hex = at + 2 < xml.size() && (xml[at + 2] == 'x' || xml[at + 2] == 'X');
  const size_t digits = at + (hex ? 3 : 2);
  size_t end = digits;
  while (end < xml.size() && end - digits < 8 &&
         (hex ? std::isxdigit(static_cast<unsigned char>(xml[end])) != 0 : xml[end] >= '0' && xml[end] <= '9'))
    ++end;
  if (end == digits || end >= xml.size() || xml[end] != ';') return 0;
  const unsigned long code = std::strtoul(xml.substr(digits, end - digits).c_str(), nullptr, hex ? 16 : 10);
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  length = end + 1 - at;
  return static_cast<uint32_t>(code);
}

}  // namespace

std::string ResolveCharacterReferences(const std::string& xml) {
  std::string out;
  out.reserve(xml.size());
  size_t at = 0;
  while (at < xml.size()) {
    size_t length = 0;
    const uint32_t code = ReferenceAt(xml, at, length);
    if (code >= 0x80) {
      AppendUtf8(code, out);
      at += length;
    } else {
      out += xml[at++];
    }
  }
  return out;
}
