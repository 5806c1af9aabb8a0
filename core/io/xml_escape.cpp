#include "core/io/xml_escape.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct NamedEntity {
  const char* text;
  int length;
  char byte;
};

constexpr NamedEntity kNamedEntities[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

// atoi of the digits between "&#" and ";", without atoi's undefined overflow: the value is
// saturated to the int range before its low byte is taken.
char NumericEntityByte(const char* digits, int count) {
  std::string text(digits, count);
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<char>(static_cast<unsigned char>(static_cast<unsigned int>(value) & 0xFF));
}

}  // namespace

str XmlEscape(const str& text) {
  const char* in = text.c_str();
  const size_t inLength = std::strlen(in);
  std::string out;
  out.reserve(inLength * 2);
  for (size_t i = 0; i < inLength; ++i) {
    const unsigned char byte = static_cast<unsigned char>(in[i]);
    switch (byte) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (byte < 0x20 || byte >= 0x80) {
          char entity[8];
          std::snprintf(entity, sizeof entity, "&#%u;", static_cast<unsigned>(byte));
          out += entity;
        } else {
          out += static_cast<char>(byte);
        }
    }
  }
  return str(out.c_str());
}

int XmlUnescape(char* text, int length, bool* beganWithEntity) {
  if (beganWithEntity) *beganWithEntity = false;
  if (!text || length <= 0) return 0;
  int read = 0;
  int written = 0;
  // Once no ";" is left, no later "&#" can end either: stop looking (keeps this linear).
  bool semicolonsLeft = true;
  while (read < length) {
    const bool atStart = written == 0;
    if (text[read] != '&') {
      text[written++] = text[read++];
      continue;
    }
    const int rest = length - read;
    if (rest >= 2 && text[read + 1] == '#' && semicolonsLeft) {
      const void* semicolon = std::memchr(text + read + 2, ';', rest - 2);
      semicolonsLeft = semicolon != nullptr;
      if (semicolon) {
        const int digitsEnd = static_cast<int>(static_cast<const char*>(semicolon) - text);
        text[written++] = NumericEntityByte(text + read + 2, digitsEnd - read - 2);
        read = digitsEnd + 1;
        if (atStart && beganWithEntity) *beganWithEntity = true;
        continue;
      }
    }
    bool matched = false;
    for (const NamedEntity& entity : kNamedEntities) {
      if (rest >= entity.length && std::memcmp(text + read, entity.text, entity.length) == 0) {
        text[written++] = entity.byte;
        read += entity.length;
        matched = true;
        break;
      }
    }
    if (matched) {
      if (atStart && beganWithEntity) *beganWithEntity = true;
    } else {
      text[written++] = text[read++];
    }
  }
  return written;
}
