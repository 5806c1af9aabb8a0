#include "core/lua/string_unescape.h"

#include <cstdint>

namespace lua {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void put(std::string& out, uint32_t value, bool wide) {
  out += static_cast<char>(value & 0xff);
  if (wide) out += static_cast<char>((value >> 8) & 0xff);
}

}  // namespace

std::string unescape_text(std::string_view text, bool wide) {
  std::string out;
  out.reserve(wide ? text.size() * 2 : text.size());
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i++];
    if (c != '\\') {
      put(out, static_cast<unsigned char>(c), wide);
      continue;
    }
    if (i == text.size()) break;
    char e = text[i++];
    switch (e) {
      case 'a': put(out, '\a', wide); break;
      case 'b': put(out, '\b', wide); break;
      case 'f': put(out, '\f', wide); break;
      case 'n': put(out, '\n', wide); break;
      case 'r': put(out, '\r', wide); break;
      case 't': put(out, '\t', wide); break;
      case 'v': put(out, '\v', wide); break;
      case 'x': {
        const int max_digits = wide ? 4 : 2;
        uint32_t value = 0;
        int digits = 0;
        while (digits < max_digits && i < text.size() && hex_value(text[i]) >= 0) {
          value = value * 16 + static_cast<uint32_t>(hex_value(text[i++]));
          digits++;
        }
        put(out, digits > 0 ? value : 'x', wide);
        break;
      }
      default:
        if (is_digit(e)) {
          uint32_t value = static_cast<uint32_t>(e - '0');
          for (int digits = 1; digits < 3 && i < text.size() && is_digit(text[i]); digits++) {
            uint32_t next = value * 10 + static_cast<uint32_t>(text[i] - '0');
            if (next > 0xff) break;
            value = next;
            i++;
          }
          put(out, value, wide);
        } else {
          put(out, static_cast<unsigned char>(e), wide);
        }
    }
  }
  return out;
}

}  // namespace lua
