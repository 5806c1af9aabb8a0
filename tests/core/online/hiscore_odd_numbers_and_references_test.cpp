// Hostile numbers and character references in hiscore replies, in forms the service might send.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/online/hiscore_number.h"
#include "core/online/hiscore_reply.h"

namespace {

TEST(HiscoreNumberText, SignsBlanksZerosAndEndsOfRange) {
  const struct {
    const char* text;
    bool fits;
    int value;
  } cases[] = {
      {"+5", true, 5},
      {"-0", true, 0},
      {" 12", true, 12},
      {"\t\n 12", true, 12},
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"+2147483648", false, INT_MAX},
      {"-2147483649", false, INT_MIN},
      {"1e3", true, 1},
      {"0000000000000000000000002147483647", true, INT_MAX},
      {"0000000000000000000000002147483648", false, INT_MAX},
      {"-000000000000000000002147483648", true, INT_MIN},
      {"18446744073709551616", false, INT_MAX},
      {"-99999999999999999999999999999999", false, INT_MIN},
      {"+-5", true, 0},
      {"--5", true, 0},
      {"", true, 0},
  };
  for (const auto& c : cases) {
    int value = 12345;
    EXPECT_EQ(ReadHiscoreNumber(c.text, value), c.fits) << "'" << c.text << "'";
    EXPECT_EQ(value, c.value) << "'" << c.text << "'";
  }
}

std::string NameRead(const std::string& written) {
  const std::string reply =
      "<hiscore><scores><score name=\"" + written + "\" score=\"5\" rank=\"1\"/></scores></hiscore>";
  std::vector<HiscoreRow> rows;
  int own = -1;
  if (!ReadScoresReply(reply.c_str(), rows, own).accepted || rows.size() != 1) return "<no row>";
  return rows[0].name;
}

TEST(HiscoreReferenceText, OddReferencesNeitherCutNorVanish) {
  const struct {
    const char* written;
    const char* shown;
  } cases[] = {
      {"&#X41;B", "AB"},
      {"&#X6A;&#x6b;", "jk"},
      {"a&#x0;b", "a\xef\xbf\xbd" "b"},
      {"a&#x00000000;b", "a\xef\xbf\xbd" "b"},
      {"&#65", "&#65"},
      {"&#x41", "&#x41"},
      {"&#xFFFE;", "\xef\xbf\xbe"},
      {"&#x1F600;", "\xf0\x9f\x98\x80"},
      {"&#x10FFFF;", "\xf4\x8f\xbf\xbf"},
      {"&#x7F;x", "\x7fx"},
      {"&#x80;", "\xc2\x80"},
      {"&#xDFFF;z", "\xef\xbf\xbdz"},
      {"&#xFFFFFFFF41;", "\xef\xbf\xbd"},
      {"&#x&#x41;;", "&#xA;"},
      {"&&#x41;", "&A"},
      {"&#&#65;;", "&#A;"},
      {"&amp;#x41;", "&#x41;"},
      {"Zo&#x65;&#X65;", "Zoee"},
      {"&#x26;amp;", "&amp;"},
      {"&#x26;#x41;", "&#x41;"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameRead(c.written), c.shown) << c.written;
}

// A message's text is shown as sent, its references resolved.
TEST(HiscoreReferenceText, MessageTextInCharacterDataIsShownAsSent) {
  bool medal = false, listed = false;
  HiscoreReplyCheck check =
      ReadSubmitReply("<hiscore><message>Name &#x41; id='cancel' a=b</message></hiscore>", medal, listed);
  EXPECT_EQ(check.message, "Name A id='cancel' a=b");
}

}  // namespace
