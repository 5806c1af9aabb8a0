// Feeds arbitrary formats to string.format, string.unpack and string.lualex, with argument
// values drawn from the input: each must answer text or a LibraryError, never crash or read
// outside its input. Input: one mode byte, one byte giving the format's length, the format,
// then the bytes the arguments (or the data to unpack, or the text to unescape) come from.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/lua/library_values.h"
#include "core/lua/string_format.h"
#include "core/lua/string_pack.h"
#include "core/lua/string_unescape.h"

namespace {

// Arguments of whatever type is asked for, built from the input's bytes.
class BytesArguments : public lua::ArgumentSource {
 public:
  explicit BytesArguments(std::string_view bytes) : bytes_(bytes) {}
  lua_Number number(int) override {
    unsigned char kind = next_byte();
    if (kind % 4 != 0) return static_cast<lua_Number>(static_cast<int8_t>(kind)) * (kind % 7);
    double d = 0;
    std::string_view raw = take(sizeof d);
    std::memcpy(&d, raw.data(), raw.size());
    return d;  // any bit pattern: NaN, infinities, huge values
  }
  std::string_view string(int) override { return take(next_byte() % 160); }
  bool is_wide_string(int) override { return next_byte() & 1; }
  std::span<const lua_WChar> wide_string(int) override {
    std::string_view raw = take(2 * (next_byte() % 40));
    wides_.emplace_back(raw.size() / 2);
    if (!wides_.back().empty()) std::memcpy(wides_.back().data(), raw.data(), raw.size() & ~size_t{1});
    return wides_.back();
  }
  bool boolean(int) override { return next_byte() & 1; }
  bool truth(int) override { return next_byte() & 1; }

 private:
  unsigned char next_byte() {
    if (bytes_.empty()) return 0;
    unsigned char b = static_cast<unsigned char>(bytes_[0]);
    bytes_.remove_prefix(1);
    return b;
  }
  std::string_view take(size_t n) {
    if (n > bytes_.size()) n = bytes_.size();
    std::string_view piece = bytes_.substr(0, n);
    bytes_.remove_prefix(n);
    return piece;
  }

  std::string_view bytes_;
  std::deque<std::vector<lua_WChar>> wides_;
};

class CountingSink : public lua::ValueSink {
 public:
  void number(lua_Number) override { count++; }
  void string(std::string_view) override { count++; }
  void wide_string(std::span<const lua_WChar>) override { count++; }
  void boolean(bool) override { count++; }
  size_t count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int mode = data[0] % 3;
  size_t format_length = data[1];
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  if (format_length > rest.size()) format_length = rest.size();
  std::string_view format = rest.substr(0, format_length);
  std::string_view tail = rest.substr(format_length);
  try {
    if (mode == 0) {
      BytesArguments args(tail);
      std::string out;
      lua::format_values(out, format, args);
    } else if (mode == 1) {
      CountingSink sink;
      for (size_t start = 0; start <= tail.size(); start += 1 + tail.size() / 4) {
        size_t end = lua::unpack_values(tail, format, start, sink, 2);
        if (end < start) __builtin_trap();  // unpack never moves backwards
      }
    } else {
      (void)lua::unescape_text(tail, data[0] & 8);
    }
  } catch (const lua::LibraryError&) {
  }
  return 0;
}
