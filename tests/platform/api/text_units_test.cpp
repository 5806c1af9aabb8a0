#include "platform/api/text_units.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(TextUnitsTest, DecodesUtf8AndReplacesEachBadByte) {
  struct Case {
    std::string bytes;
    std::u32string expected;
    bool valid;
  };
  const Case cases[] = {
      {"", U"", true},
      {"abc", U"abc", true},
      {"\xC3\xA9", U"\u00e9", true},
      {"\xE2\x82\xAC", U"\u20ac", true},
      {"\xF0\x9F\x98\x80", U"\U0001F600", true},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
      {"\xC3", U"\uFFFD", false},                          // cut short at the end
      {"\xE2\x82", U"\uFFFD\uFFFD", false},               // each byte of a cut sequence
      {"\xC0\xAF", U"\uFFFD\uFFFD", false},               // overlong
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", false},     // overlong, three bytes
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},     // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // past the last plane
      {"a\xFFz", U"a\uFFFDz", false},
      {"\xC3\x28", U"\uFFFD(", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.bytes;
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
  }
}

TEST(TextUnitsTest, Utf16UnitsPairBeyondTheBasicPlane) {
  EXPECT_EQ(Utf16Units(U'A'), u"A");
  EXPECT_EQ(Utf16Units(0xFFFF), std::u16string(1, char16_t(0xFFFF)));
  EXPECT_EQ(Utf16Units(0x10000), (std::u16string{char16_t(0xD800), char16_t(0xDC00)}));
  EXPECT_EQ(Utf16Units(0x10FFFF), (std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}));
  EXPECT_EQ(Utf8ToUtf16("a\xF0\x9F\x98\x80"), (std::u16string{u'a', char16_t(0xD83D), char16_t(0xDE00)}));
}

TEST(TextUnitsTest, Utf16BackToUtf8ReplacesLoneSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"caf\u00e9 \U0001F600"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D)}), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDE00), u'x'}), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D), u'x'}), "\xEF\xBF\xBDx");
}

TEST(TextUnitsTest, Latin1GoesBothWays) {
  EXPECT_EQ(Latin1ToUtf8("caf\xE9\xFF"), "caf\xC3\xA9\xC3\xBF");
  EXPECT_EQ(Utf8ToLatin1("caf\xC3\xA9\xE2\x82\xAC"), "caf\xE9?");
  EXPECT_EQ(EncodeUtf8(U"\u00e9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(EncodeUtf8(std::u32string{char32_t(0xD800), char32_t(0x110000)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
