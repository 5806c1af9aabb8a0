// string.format's conversions, driven through the formatter's C++ interface.
#include "core/lua/string_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/core/lua/fake_arguments.h"

namespace {

using lua_test::Arg;
using lua_test::FakeArguments;
using lua_test::Nil;
using lua_test::Wide;

std::string format(std::string_view fmt, std::vector<Arg> values = {}) {
  FakeArguments args(std::move(values));
  std::string out;
  try {
    lua::format_values(out, fmt, args);
  } catch (const lua::LibraryError& e) {
    return std::string("error: ") + e.what();
  }
  return out;
}

struct Case {
  std::string_view format;
  std::vector<Arg> values;
  std::string_view expected;
};

TEST(StringFormat, ClassicConversions) {
  const Case cases[] = {
      {"%d items", {42.0}, "42 items"},
      {"%5d|%-5d|%05d", {42.0, 42.0, 42.0}, "   42|42   |00042"},
      {"%+d % d", {5.0, 5.0}, "+5  5"},
      {"%d", {3.99}, "3"},                  // integers truncate toward zero
      {"%d", {-3.99}, "-3"},
      {"%x %X %o", {255.0, 255.0, 8.0}, "ff FF 10"},
      {"%x", {-1.0}, "ffffffff"},           // 32-bit, as scripts have always seen it
      {"%u", {4294967296.0 + 5}, "5"},
      {"%d", {1e300}, "0"},                 // beyond every integer: defined, not undefined
      {"%d|%i|%d", {0.0, -0.5, -7.0}, "0|0|-7"},
      {"%d %d", {2147483647.0, -2147483648.0}, "2147483647 -2147483648"},
      {"%d", {4294967295.0}, "-1"},         // the low 32 bits, signed
      {"%c%c", {72.0, 105.0}, "Hi"},
      {"%5.2f", {3.14159}, " 3.14"},
      {"%.3e", {12345.678}, "1.235e+04"},
      {"%g", {0.1}, "0.1"},
      {"%g", {1e20}, "1e+20"},
      {"%s and %s", {std::string("this"), 10.0}, "this and 10"},
      {"[%5s][%-5s]", {std::string("ab"), std::string("ab")}, "[   ab][ab   ]"},
      {"[%.2s]", {std::string("abcdef")}, "[ab]"},
      {"100%%", {}, "100%"},
      {"%#x", {255.0}, "0xff"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.format, c.values), c.expected) << c.format;
}

TEST(StringFormat, ZeroBytesSurvive) {
  EXPECT_EQ(format("%c", {0.0}), std::string(1, '\0'));
  EXPECT_EQ(format("[%s]", {std::string("a\0b", 3)}), std::string("[a\0b]", 5));
}

TEST(StringFormat, LongStringsPassWhole) {
  std::string long_text(300, 'x');
  EXPECT_EQ(format("%s", {long_text}), long_text);
  EXPECT_EQ(format("%.5s", {long_text}), "xxxxx");
}

TEST(StringFormat, LuaQuoting) {
  EXPECT_EQ(format("%q", {std::string("a\"b\\c\nd")}), "\"a\\\"b\\\\c\\\nd\"");
  EXPECT_EQ(format("%q", {std::string("a\0b", 3)}), "\"a\\000b\"");
  EXPECT_EQ(format("%q", {std::string("tab\there\r")}), "\"tab\there\r\"");
}

TEST(StringFormat, CQuotingOfStringsAndWideStrings) {
  EXPECT_EQ(format("%Q", {std::string("a\tb\xc8")}), "\"a\\tb\\xc8\"");
  EXPECT_EQ(format("%Q", {std::string("\a\b\t\n\v\f\r")}), "\"\\a\\b\\t\\n\\v\\f\\r\"");
  EXPECT_EQ(format("%Q", {std::string("say \"\\\" \x01\x7f")}), "\"say \\\"\\\\\\\" \\x01\\x7f\"");
  EXPECT_EQ(format("%Q", {Wide{'h', 'i', '\n', 0x263A, 0xe9, '"'}}),
            "L\"hi\\n\\x263a\\x00e9\\\"\"");
  EXPECT_EQ(format("%Q", {Wide{}}), "L\"\"");
}

TEST(StringFormat, Booleans) {
  EXPECT_EQ(format("%B %B %B", {true, false, Nil{}}), "true false false");
  EXPECT_EQ(format("%B", {}), "false");  // a missing argument reads as nil
  EXPECT_THROW(format("%B", {1.0}), lua_test::ArgumentTypeError);
}

TEST(StringFormat, BinaryConversionsWriteMachineBytes) {
  auto bytes_of = [](auto value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
  };
  EXPECT_EQ(format("%bF", {2.5}), bytes_of(2.5));
  EXPECT_EQ(format("%bf", {2.5}), bytes_of(2.5f));
  EXPECT_EQ(format("%bd", {-2.7}), bytes_of(int32_t{-2}));
  EXPECT_EQ(format("%bw", {65537.0}), bytes_of(uint16_t{1}));
  EXPECT_EQ(format("%bb", {321.0}), std::string(1, static_cast<char>(65)));
  EXPECT_EQ(format("%bf", {1e300}), bytes_of(INFINITY));
  // An unknown size letter, or none at all, appends nothing.
  EXPECT_EQ(format("<%bq>", {1.0}), "<>");
  EXPECT_EQ(format("<%b", {1.0}), "<");
  EXPECT_EQ(format("%bd%bb", {1.0, 2.0}), std::string("\1\0\0\0\2", 5));
}

TEST(StringFormat, MalformedFormatsRaiseTheLibraryMessages) {
  const Case cases[] = {
      {"%y", {1.0}, "error: invalid option to `format'"},
      {"%", {}, "error: invalid option to `format'"},
      {"%5", {1.0}, "error: invalid option to `format'"},
      {"%123d", {1.0}, "error: invalid format (width or precision too long)"},
      {"%1.123f", {1.0}, "error: invalid format (width or precision too long)"},
      {"%------d", {1.0}, "error: invalid format (repeated flags)"},
      {"%-----d", {1.0}, "1"},
      {"%1$d", {1.0}, "error: obsolete option (d$) to `format'"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.format, c.values), c.expected) << c.format;
  // The widest conversion allowed still fits whole.
  EXPECT_EQ(format("%99.99f", {1e308}).size(), 309u + 1 + 99);
}

TEST(StringFormat, ArgumentsAreTakenInOrder) {
  EXPECT_THROW(format("%d %d", {1.0}), lua_test::ArgumentTypeError);
  EXPECT_THROW(format("%d", {std::string("x")}), lua_test::ArgumentTypeError);
  EXPECT_EQ(format("%s=%d%%", {std::string("hp"), 90.0}), "hp=90%");
}

}  // namespace
