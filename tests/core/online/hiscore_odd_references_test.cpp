// Hostile character references in hiscore replies, in forms the service might send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/online/hiscore_reply.h"

namespace {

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
