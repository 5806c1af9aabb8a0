// string.lualex, driven through its C++ interface.
#include "core/lua/string_unescape.h"

#include <gtest/gtest.h>

namespace {

struct UnescapeCase {
  std::string_view text;
  bool wide;
  std::string_view expected;
};

TEST(StringUnescape, EscapesBecomeBytesOrUnits) {
  using namespace std::string_view_literals;
  const UnescapeCase cases[] = {
      {"\\x41B", false, "AB"},
      {"\\x41B", true, "\x1b\x04"},         // either case is a digit
      {"\\x263A", true, "\x3a\x26"},
      {"\\xAbCd5", true, "\xcd\xab" "5\0"sv},  // never a fifth digit
      {"\\x00e9", true, "\xe9\0"sv},
      {"\\xFF", false, "\xff"},
      {"\\x263a", true, "\x3a\x26"},     // four digits in wide mode
      {"\\x263", false, "&3"},            // two in narrow mode
      {"\\xg", false, "xg"},              // \x without a digit is x
      {"\\656", false, "A6"},             // decimal digits only while the value is a byte
      {"\\065\\1234", false, "A{4"},
      {"\\0", false, "\0"sv},
      {"\\255\\256", false, "\xff\x19" "6"},
      {"\\a\\b\\f\\n\\r\\t\\v", false, "\a\b\f\n\r\t\v"},
      {"\\q\\\\\\\"", false, "q\\\""},    // any other character stands for itself
      {"end\\", false, "end"},            // a lone final backslash gives nothing
      {"ab", true, "a\0b\0"sv},
      {"\xe9", true, "\xe9\0"sv},         // bytes widen as unsigned values
      {"", true, ""},
  };
  for (const UnescapeCase& c : cases)
    EXPECT_EQ(lua::unescape_text(c.text, c.wide), c.expected) << c.text << " wide " << c.wide;
}

}  // namespace
