#include "core/lua/convert.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/lua/lua_string.h"
#include "core/lua/state.h"

namespace lua {

namespace {

bool is_blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
int hex_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the decimal numeral at s[0..len) (sign, digits, point, exponent), 0 when there is
// none. Requires at least one mantissa digit.
size_t decimal_numeral_length(const char* s, size_t len) {
  size_t i = 0;
  if (i < len && (s[i] == '+' || s[i] == '-')) i++;
  size_t digits = 0;
  while (i < len && is_digit(s[i])) i++, digits++;
  if (i < len && s[i] == '.') {
    i++;
    while (i < len && is_digit(s[i])) i++, digits++;
  }
  if (digits == 0) return 0;
  if (i < len && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < len && (s[j] == '+' || s[j] == '-')) j++;
    if (j < len && is_digit(s[j])) {
      while (j < len && is_digit(s[j])) j++;
      i = j;
    } else {
      return 0;  // an exponent mark without digits is not a numeral
    }
  }
  return i;
}

bool parse_decimal(const char* s, size_t len, lua_Number* result) {
  char buffer[256];
  if (len >= sizeof(buffer)) {
    std::string copy(s, len);
    *result = std::strtod(copy.c_str(), nullptr);
  } else {
    std::memcpy(buffer, s, len);
    buffer[len] = '\0';
    *result = std::strtod(buffer, nullptr);
  }
  return true;
}

}  // namespace

bool text_to_number(const char* s, size_t len, lua_Number* result) {
  size_t end = 0;
  while (end < len && s[end] != '\0') end++;
  len = end;
  size_t i = 0;
  while (i < len && is_blank(static_cast<unsigned char>(s[i]))) i++;
  size_t n = decimal_numeral_length(s + i, len - i);
  if (n == 0) return false;
  size_t j = i + n;
  while (j < len && is_blank(static_cast<unsigned char>(s[j]))) j++;
  if (j != len) return false;
  return parse_decimal(s + i, n, result);
}

bool text_to_number(const char* s, lua_Number* result) { return text_to_number(s, std::strlen(s), result); }

bool wtext_to_number(const lua_WChar* s, size_t len, lua_Number* result) {
  size_t i = 0;
  lua_Number value = 0;
  if (len >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    i = 2;
    size_t digits = 0;
    while (i < len && hex_value(s[i]) >= 0) value = value * 16 + hex_value(s[i++]), digits++;
    if (i < len && s[i] == '.') {
      i++;
      lua_Number weight = 1.0 / 16;
      while (i < len && hex_value(s[i]) >= 0) {
        value += hex_value(s[i++]) * weight;
        weight /= 16;
        digits++;
      }
    }
    if (digits == 0) return false;
    if (i < len && (s[i] == 'p' || s[i] == 'P')) {
      size_t j = i + 1;
      bool negative = false;
      if (j < len && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
      if (j >= len || !is_digit(s[j])) return false;
      int exponent = 0;
      while (j < len && is_digit(s[j])) {
        if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
        j++;
      }
      value = std::ldexp(value, negative ? -exponent : exponent);
      i = j;
    }
  } else {
    // Narrow the ASCII prefix and read it as a decimal numeral.
    char buffer[256];
    size_t n = 0;
    while (n < len && n < sizeof(buffer) - 1 && s[n] < 128 && s[n] != 0) {
      buffer[n] = static_cast<char>(s[n]);
      n++;
    }
    size_t m = decimal_numeral_length(buffer, n);
    if (m == 0) return false;
    parse_decimal(buffer, m, &value);
    i = m;
  }
  while (i < len && s[i] < 256 && is_blank(s[i])) i++;
  if (i != len) return false;
  *result = value;
  return true;
}

int number_to_text(lua_Number n, char* out) {
  // Whole numbers of up to 14 digits print as plain digits under "%.14g": written here
  // without the C library's general float formatting, which dominates building keys from
  // counters. Zero goes the general way for its sign.
  if (n > -1e14 && n < 1e14 && n != 0) {
    int64_t whole = static_cast<int64_t>(n);
    if (static_cast<lua_Number>(whole) == n) {
      char digits[16];
      int count = 0;
      uint64_t u = whole < 0 ? static_cast<uint64_t>(-whole) : static_cast<uint64_t>(whole);
      do {
        digits[count++] = static_cast<char>('0' + u % 10);
        u /= 10;
      } while (u != 0);
      int len = 0;
      if (whole < 0) out[len++] = '-';
      while (count > 0) out[len++] = digits[--count];
      out[len] = '\0';
      return len;
    }
  }
  return std::snprintf(out, 32, "%.14g", n);
}

void chunk_id(char* out, const char* source, size_t size) {
  if (size == 0) return;
  size_t len = std::strlen(source);
  if (source[0] == '=') {
    std::snprintf(out, size, "%s", source + 1);
  } else if (source[0] == '@') {
    const char* name = source + 1;
    size_t name_len = len - 1;
    if (name_len + 1 > size) {
      size_t keep = size > 4 ? size - 4 : 0;
      std::snprintf(out, size, "...%s", name + name_len - keep);
    } else {
      std::snprintf(out, size, "%s", name);
    }
  } else {
    // Source text: up to its first line feed (a carriage return stays in), shortened to fit
    // "[string \"...\"]".
    const size_t frame = std::strlen("[string \"...\"]");
    size_t room = size > frame + 1 ? size - frame - 1 : 0;
    size_t line = std::strcspn(source, "\n");
    bool cut = line < len;
    if (line > room) line = room, cut = true;
    std::snprintf(out, size, "[string \"%.*s%s\"]", static_cast<int>(line), source, cut ? "..." : "");
  }
}

bool value_to_number(const Value* o, lua_Number* n) {
  switch (o->tag) {
    case LUA_TNUMBER: *n = o->v.n; return true;
    case LUA_TSTRING: return text_to_number(str_of(o)->data(), str_of(o)->len, n);
    case LUA_TWSTRING: return wtext_to_number(str_of(o)->wdata(), str_of(o)->len, n);
    default: return false;
  }
}

bool number_to_string_in_place(lua_State* L, Value* o) {
  if (!is_number(o)) return false;
  char text[32];
  int n = number_to_text(o->v.n, text);
  set_string(o, new_string(L, text, static_cast<size_t>(n)));
  return true;
}

bool number_to_wstring_in_place(lua_State* L, Value* o) {
  if (!is_number(o)) return false;
  char text[32];
  int n = number_to_text(o->v.n, text);
  lua_WChar units[32];
  for (int i = 0; i < n; i++) units[i] = static_cast<unsigned char>(text[i]);
  set_string(o, new_wstring(L, units, static_cast<size_t>(n)));
  return true;
}

}  // namespace lua
