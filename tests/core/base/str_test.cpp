#include "core/base/str.h"
#include "tests/support/str_print.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Construction, capacity and copy on write ---------------------------------------------

TEST(StrTest, NullHandleIsEmptyAndEqualsEmptyRecord) {
  str null;
  EXPECT_EQ(null.length(), 0);
  EXPECT_STREQ(null.c_str(), "");
  EXPECT_EQ(null.Capacity(), 0);
  EXPECT_EQ(null, str(""));
  EXPECT_EQ(null.Compare(str("a")) < 0, true);
  EXPECT_EQ(null.ToInt(), 0);
  EXPECT_EQ(null.ToFloat(), 0.0f);
}

TEST(StrTest, CapacityRules) {
  struct Case {
    const char* what;
    str value;
    int capacity;
  };
  std::string big(40, 'x');
  const Case cases[] = {
      {"null text pointer", str(static_cast<const char*>(nullptr)), 16},
      {"text ab", str("ab"), 3},
      {"empty text", str(""), 1},
      {"first two bytes of ab", str("ab", 2), 16},
      {"first 40 bytes", str(big.c_str(), 40), 41},
      {"negative count", str("ab", -3), 16},
      {"concatenation short", str("ab") + str("c"), 16},
      {"concatenation long", str(big.c_str()) + str("yz"), 43},
      {"plus char", str("ab") + 'c', 16},
      {"plus char long", str(big.c_str()) + 'c', 42},
      {"substr short", str("abcdef").Substr(1, 2), 16},
      {"substr long", str((big + "abc").c_str()).Substr(1), 43},
      {"substr out of range", str("abc").Substr(3), 16},
      {"format short", str::Format("%d", 42), 3},
      {"from code point", str::FromCodePoint(0x20AC), 16},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.Capacity(), c.capacity) << c.what;
}

TEST(StrTest, ReserveKeepsTextAndNeverGoesBelowSixteen) {
  str s("hello");
  s.Reserve(4);
  EXPECT_EQ(s.Capacity(), 16);
  EXPECT_EQ(s, str("hello"));
  s.Reserve(100);
  EXPECT_EQ(s.Capacity(), 100);
  EXPECT_EQ(s, str("hello"));
  s.Reserve(-7);
  EXPECT_EQ(s.Capacity(), 16);

  // Shrinking below the text keeps what fits, still terminated.
  str longText(std::string(30, 'q').c_str());
  longText.Reserve(10);
  EXPECT_EQ(longText.Capacity(), 16);
  EXPECT_EQ(longText.length(), 15);
}

TEST(StrTest, WritingToOneCopyLeavesTheOtherAlone) {
  using Edit = void (*)(str&);
  const std::pair<const char*, Edit> edits[] = {
      {"+=", [](str& s) { s += str("!"); }},
      {"+= char", [](str& s) { s += '!'; }},
      {"Append", [](str& s) { s.Append("!?", 1); }},
      {"Put", [](str& s) { s.Put(0, "Z", 1, false); }},
      {"ToLower", [](str& s) { s.ToLower(); }},
      {"Erase", [](str& s) { s.Erase(0, 1); }},
      {"Replace", [](str& s) { s.Replace("A", "b"); }},
      {"Printf", [](str& s) { s.Printf("%s", "new"); }},
  };
  for (const auto& [name, edit] : edits) {
    str original("ABC");
    str copy(original);
    edit(copy);
    EXPECT_EQ(original, str("ABC")) << name;
    EXPECT_NE(copy, str("ABC")) << name;
  }
}

TEST(StrTest, CopyOnWriteTakesExactCapacity) {
  str original("abc");
  original.Reserve(64);
  str copy(original);
  copy.ToLower();
  EXPECT_EQ(copy.Capacity(), 4);
  EXPECT_EQ(original.Capacity(), 64);
}

TEST(StrTest, SelfAssignmentAndSelfAppend) {
  str s("ab");
  str& alias = s;
  s = alias;
  EXPECT_EQ(s, str("ab"));
  s += s;
  EXPECT_EQ(s, str("abab"));
  s.Replace("b", s.c_str() + 2);  // replacement points into the string itself
  EXPECT_EQ(s, str("aabab"));
}

TEST(StrTest, MoveLeavesSourceNull) {
  str a("text");
  str b(std::move(a));
  EXPECT_EQ(b, str("text"));
  EXPECT_EQ(a.Capacity(), 0);  // NOLINT(bugprone-use-after-move): moved-from state is specified here
}

// Reading ---------------------------------------------------------------------------------

TEST(StrTest, CharAtOutsideTheTextIsZero) {
  str s("abc");
  EXPECT_EQ(s.CharAt(0), 'a');
  EXPECT_EQ(s.CharAt(2), 'c');
  EXPECT_EQ(s.CharAt(3), '\0');
  EXPECT_EQ(s.CharAt(-1), '\0');
  EXPECT_EQ(str().CharAt(0), '\0');
}

TEST(StrTest, CompareIsUnsignedBytewise) {
  EXPECT_LT(str("a").Compare(str("b")), 0);
  EXPECT_GT(str("\xC3\xA9").Compare(str("z")), 0);  // 0xC3 sorts after ASCII
  EXPECT_TRUE(str("ab") < str("abc"));
  str shared("x");
  str copy(shared);
  EXPECT_EQ(shared.Compare(copy), 0);
}

TEST(StrTest, NumberConversions) {
  EXPECT_EQ(str("42abc").ToInt(), 42);
  EXPECT_EQ(str("abc").ToInt(), 0);
  EXPECT_FLOAT_EQ(str("0.25").ToFloat(), 0.25f);
}

TEST(StrTest, StrMapInsertsEmptyValueOnAccess) {
  StrMap map;
  map[str("b")] = str("2");
  map[str("a")] = str("1");
  EXPECT_EQ(map[str("missing")], str());
  EXPECT_EQ(map.size(), 3u);
  EXPECT_EQ(map.begin()->first, str("a"));
}

// Searching -------------------------------------------------------------------------------

TEST(StrTest, FindChar) {
  struct Case {
    const char* text;
    char ch;
    int flags;
    int start;
    int expected;
  };
  const Case cases[] = {
      {"axbx", 'x', 0, 0, 1},
      {"axbx", 'x', 0, 2, 3},
      {"axbx", 'x', str::kBackward, 0, 3},
      {"axbx", 'x', str::kBackward, 1, 1},  // begins at index 2 and walks down
      {"axbx", 'X', 0, 0, -1},
      {"axbx", 'X', str::kNoCase, 0, 1},
      {"axbx", 'x', 0, 4, -1},   // start at the length
      {"axbx", 'x', 0, -1, -1},  // negative start compared unsigned
      {"axbx", '\0', 0, 0, -1},  // the NUL is never found
      {"", 'x', 0, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(str(c.text).FindChar(c.ch, c.flags, c.start), c.expected)
        << c.text << " '" << c.ch << "' flags " << c.flags << " start " << c.start;
  EXPECT_EQ(str().FindChar('x'), -1);
}

TEST(StrTest, Find) {
  struct Case {
    const char* text;
    const char* pattern;
    int flags;
    int start;
    int expected;
  };
  const Case cases[] = {
      {"xxab", "ab", 0, 0, 2},  // the last candidate position is tried
      {"xxab", "ab", str::kBackward, 0, 2},
      {"abxab", "ab", str::kBackward, 0, 3},
      {"abxab", "ab", str::kBackward, 1, 0},
      {"abxab", "ab", 0, 1, 3},
      {"abc", "", 0, 0, 0},  // empty pattern matches at the first candidate
      {"abc", "", 0, 2, 2},
      {"", "", 0, 0, -1},  // but never on the empty string
      {"abc", "abcd", 0, 0, -1},
      {"Hello", "LL", 0, 0, -1},
      {"Hello", "LL", str::kNoCase, 0, 2},
      {"abc", "c", 0, 3, -1},
      {"abc", "c", 0, -2, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(str(c.text).Find(c.pattern, c.flags, c.start), c.expected)
        << '"' << c.text << "\" \"" << c.pattern << "\" flags " << c.flags << " start " << c.start;
  EXPECT_EQ(str("abc").Find(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(str().Find("a"), -1);
}

TEST(StrTest, Substr) {
  struct Case {
    const char* text;
    int pos;
    int len;
    const char* expected;
  };
  const Case cases[] = {
      {"abcdef", 1, 3, "bcd"}, {"abcdef", 2, -1, "cdef"}, {"abcdef", 4, 10, "ef"},
      {"abcdef", 6, 1, ""},    {"abcdef", 0, 0, ""},       {"abcdef", -1, 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(str(c.text).Substr(c.pos, c.len).c_str(), c.expected) << c.text << " " << c.pos << " " << c.len;
}

// Changing in place -------------------------------------------------------------------------

TEST(StrTest, Erase) {
  struct Case {
    const char* text;
    int pos;
    int len;
    const char* expected;
  };
  const Case cases[] = {
      {"abc", 1, -1, "a"}, {"abc", 5, 1, "abc"}, {"abc", 3, 1, "abc"}, {"abcdef", 1, 2, "adef"},
      {"abcdef", 2, 99, "ab"}, {"abc", 0, 3, ""},  {"abc", -1, 1, "abc"},
  };
  for (const Case& c : cases) {
    str s(c.text);
    s.Erase(c.pos, c.len);
    EXPECT_STREQ(s.c_str(), c.expected) << c.text << " " << c.pos << " " << c.len;
  }
}

TEST(StrTest, Replace) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    int flags;
    int start;
    const char* expected;
  };
  const Case cases[] = {
      {"aXa", "a", "bb", str::kAll, 0, "bbXbb"},  // the inserted text is not searched again
      {"aXa", "a", "bb", 0, 0, "bbXa"},
      {"aXa", "a", "aa", str::kAll, 0, "aaXaa"},
      {"aaaa", "aa", "a", str::kAll, 0, "aa"},
      {"abcabc", "bc", "", str::kAll, 0, "aa"},
      {"abcabc", "BC", "x", str::kAll | str::kNoCase, 0, "axax"},
      {"abcabc", "bc", "x", str::kAll, 2, "abcax"},
      {"abcabc", "bc", "XYZ", str::kBackward, 0, "abcaXYZ"},
      {"abcabc", "bc", "XYZ", str::kBackward | str::kAll, 0, "aXYZaXYZ"},
      {"aaa", "a", "aa", str::kBackward | str::kAll, 0, "aaaaaa"},
      {"abc", "zz", "y", str::kAll, 0, "abc"},
      {"abc", "", "-", str::kAll, 0, "-abc"},  // an empty pattern is replaced once, not forever
      {"abc", "", "", str::kAll, 0, "abc"},
      {"", "", "-", str::kAll, 0, ""},
  };
  for (const Case& c : cases) {
    str s(c.text);
    s.Replace(c.pattern, c.replacement, c.flags, c.start);
    EXPECT_STREQ(s.c_str(), c.expected)
        << '"' << c.text << "\" \"" << c.pattern << "\" -> \"" << c.replacement << "\" flags " << c.flags;
  }
  str null;
  null.Replace("a", "b", str::kAll);
  EXPECT_EQ(null.Capacity(), 0);
}

TEST(StrTest, ReplaceGrowsToTheExactLength) {
  str s("a-b");
  s.Replace("-", "+++");
  EXPECT_EQ(s, str("a+++b"));
  EXPECT_EQ(s.Capacity(), 6);
}

TEST(StrTest, AppendGrowsToTheExactLength) {
  str s("ab");
  s += str("cde");
  EXPECT_EQ(s.Capacity(), 6);
  s += 'f';
  EXPECT_EQ(s.Capacity(), 7);
  s.Append("ghij", 2);
  EXPECT_EQ(s, str("abcdefgh"));
  EXPECT_EQ(s.Capacity(), 9);
  str fromNull;
  fromNull += 'x';
  EXPECT_EQ(fromNull, str("x"));
  EXPECT_EQ(fromNull.Capacity(), 2);
  EXPECT_EQ(str("q") + "rs", str("qrs"));
  EXPECT_EQ("pre" + str("fix"), str("prefix"));
}

TEST(StrTest, PutAppendsAndGrowsByDoubling) {
  str s;
  int pos = 0;
  for (int i = 0; i < 100; ++i) pos = s.Put(pos, "abc", 3, true);
  EXPECT_EQ(pos, 300);
  EXPECT_EQ(s.length(), 300);
  EXPECT_EQ(s.Capacity(), 512);  // 4 doubled up to the first size >= 301

  str grow("abcdefghijklmno");  // capacity 16
  EXPECT_EQ(grow.Put(-1, "p", 1, true), 16);
  EXPECT_EQ(grow.Capacity(), 32);
  EXPECT_EQ(grow, str("abcdefghijklmnop"));
}

TEST(StrTest, PutOfItsOwnBytesSurvivesGrowth) {
  str s("abcdefghijklmno");  // capacity 16: the next Put must grow
  s.Put(-1, s.c_str(), s.length(), true);
  EXPECT_EQ(s, str("abcdefghijklmnoabcdefghijklmno"));
}

TEST(StrTest, PutWithoutTerminatorKeepsBytesAcrossGrowth) {
  str s;
  int pos = 0;
  for (int i = 0; i < 10; ++i) pos = s.Put(pos, "0123456789", 10, false);
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += "0123456789";
  EXPECT_EQ(std::string(s.c_str()), expected);  // never reads past its block
  s.Put(5, "", 0, true);
  EXPECT_EQ(s, str("01234"));
}

TEST(StrTest, ToLowerOnly) {
  str s("MiXeD 123 \xC3\x89");
  s.ToLower();
  EXPECT_STREQ(s.c_str(), "mixed 123 \xC3\x89");  // bytes above 0x7F untouched in the C locale
}

// Formatting ------------------------------------------------------------------------------

TEST(StrTest, FormatComesOutWholeAtAnyLength) {
  for (int length : {0, 1, 4095, 4096, 4097, 10000}) {
    std::string expected(size_t(length), 'x');
    str formatted = str::Format("%s", expected.c_str());
    EXPECT_EQ(formatted.length(), length);
    EXPECT_EQ(std::string(formatted.c_str()), expected);
    if (length >= 4096) {
      EXPECT_EQ(formatted.Capacity(), length + 1);
    }
  }
  EXPECT_STREQ(str::Format("%d-%s-%.2f", 7, "x", 1.5).c_str(), "7-x-1.50");
  str p("old");
  p.Printf(" x%d", 3);
  EXPECT_STREQ(p.c_str(), " x3");
}

// UTF-8 ---------------------------------------------------------------------------------

TEST(Utf8Test, CharLength) {
  const std::pair<const char*, int> cases[] = {
      {"", 0}, {"A", 1}, {"\x80", 1}, {"\xBF", 1}, {"\xC0", 2}, {"\xDF", 2},
      {"\xE0", 3}, {"\xEF", 3}, {"\xF0", 4}, {"\xFF", 4},
  };
  for (const auto& [bytes, length] : cases) EXPECT_EQ(Utf8CharLength(bytes), length) << int((unsigned char)bytes[0]);
}

TEST(Utf8Test, Encode) {
  struct Case {
    uint32_t cp;
    std::string bytes;
  };
  const Case cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xD800, "\xED\xA0\x80"},  // surrogates are not refused
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xFEFF, ""},
      {0xFFFE, ""},
      {0xFFFF, ""},
      {0x110000, ""},
      {0xFFFFFFFF, ""},
  };
  for (const Case& c : cases) {
    char out[4] = {'#', '#', '#', '#'};
    int n = Utf8Encode(c.cp, out);
    EXPECT_EQ(std::string(out, size_t(n)), c.bytes) << std::hex << c.cp;
    if (n == 0) {
      EXPECT_EQ(out[0], '#') << "nothing written for " << std::hex << c.cp;
    }
    EXPECT_EQ(str::FromCodePoint(c.cp).Capacity() == 0, c.bytes.empty()) << std::hex << c.cp;
  }
}

TEST(Utf8Test, Decode) {
  struct Case {
    const char* bytes;
    uint32_t cp;
  };
  const Case cases[] = {
      {"", 0},
      {"A", 0x41},
      {"\xE2\x82\xAC", 0x20AC},
      {"\xC3\xA9", 0xE9},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
      {"\x80", 0},       // stray continuation byte
      {"\xC3" "A", 0},   // continuation byte missing
      {"\xE2\x82", 0},   // cut short by the NUL
      {"\xC0\x80", 0},   // overlong NUL decodes to its value, 0
      {"\xC1\x81", 0x41},  // overlong forms are accepted
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Decode(c.bytes), c.cp) << std::hex << c.cp;
}

TEST(Utf8Test, RoundTripOverTheWholeRange) {
  for (uint32_t cp = 1; cp <= 0x10FFFF; cp += (cp < 0x3000 ? 1 : 97)) {
    char out[5] = {};
    if (Utf8Encode(cp, out) == 0) continue;
    ASSERT_EQ(Utf8Decode(out), cp) << std::hex << cp;
    ASSERT_EQ(Utf8CharLength(out), int(std::strlen(out))) << std::hex << cp;
  }
}

}  // namespace
