#include "core/lua/string_format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/lua/number_cast.h"

namespace lua {
namespace {

constexpr std::string_view FLAGS = "-+ #0";

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_printable(unsigned c) { return c >= 0x20 && c < 0x7f; }

// The escape letter of a C control code 7 to 13 (\a \b \t \n \v \f \r).
char control_escape(unsigned c) { return "abtnvfr"[c - 7]; }

// One conversion's flags, width and precision as the C library reads them.
struct Spec {
  std::string text;  // "%" followed by flags, width and precision, without the letter
  bool left = false;
  bool has_precision = false;
  int width = 0;
  int precision = 0;
};

// Reads flags, width and precision at `format[i]`, leaving `i` on the conversion letter.
Spec scan_spec(std::string_view format, size_t& i) {
  Spec spec;
  size_t start = i;
  while (i < format.size() && FLAGS.find(format[i]) != std::string_view::npos) {
    if (format[i] == '-') spec.left = true;
    i++;
  }
  if (i - start > FLAGS.size()) throw LibraryError(0, "invalid format (repeated flags)");
  for (int digits = 0; digits < 2 && i < format.size() && is_digit(format[i]); digits++)
    spec.width = spec.width * 10 + (format[i++] - '0');
  if (i < format.size() && format[i] == '.') {
    i++;
    spec.has_precision = true;
    for (int digits = 0; digits < 2 && i < format.size() && is_digit(format[i]); digits++)
      spec.precision = spec.precision * 10 + (format[i++] - '0');
  }
  if (i < format.size() && is_digit(format[i]))
    throw LibraryError(0, "invalid format (width or precision too long)");
  spec.text = "%";
  spec.text.append(format.substr(start, i - start));
  return spec;
}

// Formats one number through the C library; widths and precisions of two digits keep every
// result far below the buffer's size.
template <typename T>
void append_printf(std::string& out, const Spec& spec, char conversion, T value) {
  std::string form = spec.text;
  form += conversion;
  char buffer[512];
  int n = std::snprintf(buffer, sizeof buffer, form.c_str(), value);
  if (n > 0) out.append(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

// Appends `value` in decimal, as "%d" writes it.
void append_decimal(std::string& out, int32_t value) {
  char digits[12];
  int count = 0;
  uint32_t u = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    digits[count++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (value < 0) out += '-';
  while (count > 0) out += digits[--count];
}

void append_padded(std::string& out, const Spec& spec, std::string_view text) {
  if (spec.has_precision && text.size() > static_cast<size_t>(spec.precision))
    text = text.substr(0, spec.precision);
  size_t pad = text.size() < static_cast<size_t>(spec.width) ? spec.width - text.size() : 0;
  if (!spec.left) out.append(pad, ' ');
  out.append(text);
  if (spec.left) out.append(pad, ' ');
}

// Appends the low `size` bytes of `bits` in the machine's order.
void append_bytes(std::string& out, const void* bits, size_t size) {
  out.append(static_cast<const char*>(bits), size);
}

void append_binary(std::string& out, char letter, ArgumentSource& args, int arg) {
  switch (letter) {
    case 'F': {
      double d = args.number(arg);
      append_bytes(out, &d, sizeof d);
      break;
    }
    case 'f': {
      float f = to_float(args.number(arg));
      append_bytes(out, &f, sizeof f);
      break;
    }
    case 'd': {
      uint32_t v = low_32_bits(args.number(arg));
      append_bytes(out, &v, sizeof v);
      break;
    }
    case 'w': {
      uint16_t v = static_cast<uint16_t>(truncate_to_int64(args.number(arg)));
      append_bytes(out, &v, sizeof v);
      break;
    }
    case 'b':
      out += static_cast<char>(truncate_to_int64(args.number(arg)));
      break;
    default:
      break;  // an unknown size letter appends nothing
  }
}

}  // namespace

void append_lua_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
      case '\\':
      case '\n':
        out += '\\';
        out += c;
        break;
      case '\0':
        out += "\\000";
        break;
      default:
        out += c;
    }
  }
  out += '"';
}

namespace {

// The body shared by both forms of %Q; `hex_digits` is 2 for strings and 4 for wide strings.
void append_c_escaped(std::string& out, unsigned c, int hex_digits) {
  if (c >= 7 && c <= 13) {
    out += '\\';
    out += control_escape(c);
  } else if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (is_printable(c)) {
    out += static_cast<char>(c);
  } else {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%0*x", hex_digits, c);
    out += buffer;
  }
}

}  // namespace

void append_c_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) append_c_escaped(out, static_cast<unsigned char>(c), 2);
  out += '"';
}

void append_c_quoted(std::string& out, std::span<const lua_WChar> units) {
  out += "L\"";
  for (lua_WChar u : units) append_c_escaped(out, u, 4);
  out += '"';
}

void format_values(std::string& out, std::string_view format, ArgumentSource& args) {
  int arg = 1;
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i++];
    if (c != '%') {
      out += c;
      continue;
    }
    if (i < format.size() && format[i] == '%') {
      out += '%';
      i++;
      continue;
    }
    if (i + 1 < format.size() && is_digit(format[i]) && format[i + 1] == '$')
      throw LibraryError(0, "obsolete option (d$) to `format'");
    arg++;
    Spec spec = scan_spec(format, i);
    char conversion = i < format.size() ? format[i++] : '\0';
    switch (conversion) {
      case 'c':
        append_printf(out, spec, conversion, static_cast<int32_t>(low_32_bits(args.number(arg))));
        break;
      case 'd':
      case 'i': {
        int32_t value = static_cast<int32_t>(low_32_bits(args.number(arg)));
        if (spec.text.size() == 1) {
          append_decimal(out, value);  // a plain %d, the common case, without the C library
        } else {
          append_printf(out, spec, conversion, value);
        }
        break;
      }
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        append_printf(out, spec, conversion, low_32_bits(args.number(arg)));
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G':
        append_printf(out, spec, conversion, args.number(arg));
        break;
      case 's':
        append_padded(out, spec, args.string(arg));
        break;
      case 'q':
        append_lua_quoted(out, args.string(arg));
        break;
      case 'Q':
        if (args.is_wide_string(arg))
          append_c_quoted(out, args.wide_string(arg));
        else
          append_c_quoted(out, args.string(arg));
        break;
      case 'B':
        out += args.boolean(arg) ? "true" : "false";
        break;
      case 'b': {
        char letter = i < format.size() ? format[i++] : '\0';
        append_binary(out, letter, args, arg);
        break;
      }
      default:
        throw LibraryError(0, "invalid option to `format'");
    }
  }
}

}  // namespace lua
