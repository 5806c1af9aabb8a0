#include "core/lua/string_pack.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/lua/number_cast.h"

namespace lua {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The decimal count after a code; 0 when there is none. Saturates rather than overflowing.
size_t read_count(std::string_view format, size_t& i) {
  size_t n = 0;
  while (i < format.size() && is_digit(format[i])) {
    n = n < INT_MAX / 10 ? n * 10 + static_cast<size_t>(format[i] - '0') : INT_MAX;
    i++;
  }
  return n;
}

[[noreturn]] void bad_code(char code, int format_arg) {
  std::string message = "bad code `?'";
  message[10] = code;
  throw LibraryError(format_arg, message);
}

// Byte size of a numeric code, 0 for anything else.
int number_size(char code) {
  switch (code) {
    case 'b': case 'c': case 'B': return 1;
    case 'h': case 'H': return 2;
    case 'i': case 'l': case 'I': case 'L': case 'f': return 4;
    case 'd': case 'n': return 8;
    default: return 0;
  }
}

// Byte size of a string code's length prefix; -1 for codes that are not string codes.
int prefix_size(char code) {
  switch (code) {
    case 'A': case 'z': return 0;
    case 'p': return 1;
    case 'P': return 2;
    case 'a': return 4;
    default: return -1;
  }
}

void put_uint(std::string& out, uint64_t v, int size, bool big_endian) {
  for (int k = 0; k < size; k++) {
    int shift = 8 * (big_endian ? size - 1 - k : k);
    out += static_cast<char>((v >> shift) & 0xff);
  }
}

uint64_t get_uint(const char* p, int size, bool big_endian) {
  uint64_t v = 0;
  for (int k = 0; k < size; k++) {
    uint64_t byte = static_cast<unsigned char>(p[k]);
    v |= byte << (8 * (big_endian ? size - 1 - k : k));
  }
  return v;
}

void pack_number(std::string& out, char code, ArgumentSource& args, int arg, bool big_endian) {
  int size = number_size(code);
  uint64_t bits;
  if (code == 'B') {
    bits = args.truth(arg) ? 1 : 0;
  } else if (code == 'f') {
    float f = to_float(args.number(arg));
    uint32_t b32;
    std::memcpy(&b32, &f, sizeof b32);
    bits = b32;
  } else if (code == 'd' || code == 'n') {
    double d = args.number(arg);
    std::memcpy(&bits, &d, sizeof bits);
  } else {
    bits = static_cast<uint64_t>(truncate_to_int64(args.number(arg)));
  }
  put_uint(out, bits, size, big_endian);
}

void pack_string(std::string& out, char code, bool wide, ArgumentSource& args, int arg,
                 bool big_endian) {
  int prefix = prefix_size(code);
  std::string_view bytes;
  std::span<const lua_WChar> units;
  size_t length;
  if (wide) {
    units = args.wide_string(arg);
    length = units.size();
  } else {
    bytes = args.string(arg);
    length = bytes.size();
  }
  // A length its prefix cannot hold would make the record unreadable: refuse it.
  if (prefix > 0 && prefix < 8 && length > (uint64_t{1} << (8 * prefix)) - 1)
    throw LibraryError(arg, "string too long for its length prefix");
  if (prefix > 0) put_uint(out, length, prefix, big_endian);
  if (wide) {
    for (lua_WChar u : units) put_uint(out, u, 2, big_endian);
    if (code == 'z') put_uint(out, 0, 2, big_endian);
  } else {
    out.append(bytes);
    if (code == 'z') out += '\0';
  }
}

}  // namespace

void pack_values(std::string& out, std::string_view format, ArgumentSource& args, int format_arg,
                 int first_value) {
  bool big_endian = false;
  bool wide = false;
  bool record_open = false;
  size_t record_start = 0;
  size_t record_size = 0;
  char record_fill = 0;
  int arg = first_value;
  size_t i = 0;
  while (i < format.size()) {
    char code = format[i++];
    size_t count = read_count(format, i);
    if (code == '@') {
      if (record_open) {
        // Counted over the whole output, so a record may be any size.
        size_t written = out.size() - record_start;
        if (written < record_size) out.append(record_size - written, record_fill);
        record_open = false;
      } else {
        record_size = count;
        record_fill = 0;
        if (i < format.size() && format[i] == ':') {
          i++;
          record_fill = static_cast<char>(read_count(format, i));
        }
        record_start = out.size();
        record_open = true;
      }
      continue;
    }
    if (count == 0) count = 1;
    switch (code) {
      case ' ': case ',': break;
      case '<': case '=': big_endian = false; break;
      case '>': big_endian = true; break;
      case 'w': wide = true; break;
      default:
        if (number_size(code) > 0) {
          for (size_t k = 0; k < count; k++) pack_number(out, code, args, arg++, big_endian);
        } else if (prefix_size(code) >= 0) {
          for (size_t k = 0; k < count; k++) pack_string(out, code, wide, args, arg++, big_endian);
          wide = false;
        } else {
          bad_code(code, format_arg);
        }
    }
  }
}

size_t unpack_values(std::string_view data, std::string_view format, size_t start, ValueSink& sink,
                     int format_arg) {
  bool big_endian = false;
  bool wide = false;
  size_t pos = start;
  size_t i = 0;
  auto left = [&] { return pos <= data.size() ? data.size() - pos : 0; };
  while (i < format.size()) {
    char code = format[i++];
    size_t count = read_count(format, i);
    if (count == 0) count = 1;
    switch (code) {
      case ' ': case ',': continue;
      case '<': case '=': big_endian = false; continue;
      case '>': big_endian = true; continue;
      case 'w': wide = true; continue;
      default: break;
    }
    if (int size = number_size(code); size > 0) {
      for (size_t k = 0; k < count; k++) {
        if (left() < static_cast<size_t>(size)) return pos;
        uint64_t bits = get_uint(data.data() + pos, size, big_endian);
        pos += size;
        switch (code) {
          case 'B': sink.boolean(bits != 0); break;
          case 'b': sink.number(static_cast<uint8_t>(bits)); break;
          case 'c': sink.number(static_cast<int8_t>(bits)); break;
          case 'h': sink.number(static_cast<int16_t>(bits)); break;
          case 'H': sink.number(static_cast<uint16_t>(bits)); break;
          case 'i': case 'l': sink.number(static_cast<int32_t>(bits)); break;
          case 'I': case 'L': sink.number(static_cast<uint32_t>(bits)); break;
          case 'f': {
            uint32_t b32 = static_cast<uint32_t>(bits);
            float f;
            std::memcpy(&f, &b32, sizeof f);
            sink.number(f);
            break;
          }
          default: {
            double d;
            std::memcpy(&d, &bits, sizeof d);
            sink.number(d);
          }
        }
      }
      continue;
    }
    int prefix = prefix_size(code);
    if (prefix < 0) bad_code(code, format_arg);
    const size_t unit = wide ? 2 : 1;
    // A's count is its length; for the other string codes it repeats.
    const size_t repeat = code == 'A' ? 1 : count;
    for (size_t k = 0; k < repeat; k++) {
      size_t at = pos;
      size_t length;
      if (code == 'A') {
        length = count;
      } else if (code == 'z') {
        length = 0;
        for (;;) {
          if (left() < (length + 1) * unit) return pos;  // no terminator: the data ran out
          if (get_uint(data.data() + at + length * unit, static_cast<int>(unit), big_endian) == 0)
            break;
          length++;
        }
      } else {
        if (left() < static_cast<size_t>(prefix)) return pos;
        length = get_uint(data.data() + at, prefix, big_endian);
        at += prefix;
      }
      if (at > data.size() || (data.size() - at) / unit < length) return pos;
      if (wide) {
        std::vector<lua_WChar> units(length);
        for (size_t u = 0; u < length; u++)
          units[u] = static_cast<lua_WChar>(get_uint(data.data() + at + 2 * u, 2, big_endian));
        sink.wide_string(units);
      } else {
        sink.string(data.substr(at, length));
      }
      pos = at + length * unit + (code == 'z' ? unit : 0);
    }
    wide = false;
  }
  return pos;
}

}  // namespace lua
