#include "core/online/hiscore_payload.h"

#include <gtest/gtest.h>

#include <string>

#include "core/io/xml_node.h"

namespace {

HiscoreRow SampleRow() {
  HiscoreRow row;
  row.score = 1234;
  row.guid = "00112233445566778899aabbccddeeff";
  row.gameData = "lvl=3";
  row.version = "1.2";
  row.serverData = "X";
  return row;
}

// The attribute names of the first element named `name`, in order.
std::string AttributeOrder(const std::string& xml, const char* name) {
  TXmlNode document;
  document.ParseString(xml.c_str());
  const TXmlNode* element = document.FindChild(name);
  std::string order;
  if (!element) return "<none>";
  for (const TXmlAttribute& attribute : element->Attributes()) order += std::string(attribute.name.c_str()) + " ";
  return order;
}

TEST(HiscorePayload, NamedScoreCarriesNameAndPasswordThenServerDataThenMedalsBeforeTheEndTag) {
  const HiscoreRow row = SampleRow();
  HiscoreScorePayload payload;
  payload.row = &row;
  payload.accountName = "ann";
  payload.password = "pw";
  payload.modeKey = "brellum-zint_webstory";
  payload.gameId = "brellum-zint";
  payload.medalRows = BuildMedalRows({HiscoreMedal{"speed", "type", "m", "", false}}, false);
  const std::string text = BuildScorePayload(payload);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n", 0), 0u);
  EXPECT_EQ(AttributeOrder(text, "score"), "guid name password type game score data ver ");
  const size_t end = text.find("</score>");
  ASSERT_NE(end, std::string::npos);
  const std::string inner = "X<medal name=\"speed\" per=\"type\"/>";
  EXPECT_EQ(text.substr(end - inner.size(), inner.size()), inner);
}

TEST(HiscorePayload, AnonymousScoreHasNoPasswordAndEmptyFieldsAreLeftOut) {
  HiscoreRow row = SampleRow();
  row.gameData.clear();
  row.version.clear();
  row.serverData.clear();
  HiscoreScorePayload payload;
  payload.row = &row;
  payload.accountName = "ann";
  payload.password = "";
  payload.modeKey = "m";
  EXPECT_EQ(AttributeOrder(BuildScorePayload(payload), "score"), "guid name type score ");
  payload.accountName = nullptr;
  EXPECT_EQ(AttributeOrder(BuildScorePayload(payload), "score"), "guid type score ");
}

TEST(HiscorePayload, MedalRowsNameTheModeOnlyInAMedalSubmissionAndEscapeTheirValues) {
  const std::vector<HiscoreMedal> medals{HiscoreMedal{"gold", "game", "m", "", false},
                                         HiscoreMedal{"fast", "type", "M", "", false},
                                         HiscoreMedal{"a\"b<c/>", "type", "x'y", "", false}};
  EXPECT_EQ(BuildMedalRows(medals, false),
            "<medal name=\"gold\" per=\"game\"/><medal name=\"fast\" per=\"type\"/>"
            "<medal name=\"a&quot;b&lt;c/&gt;\" per=\"type\"/>");
  EXPECT_EQ(BuildMedalRows(medals, true),
            "<medal name=\"gold\" per=\"game\"/><medal name=\"fast\" per=\"type\" type=\"M\"/>"
            "<medal name=\"a&quot;b&lt;c/&gt;\" per=\"type\" type=\"x&apos;y\"/>");

  // A hostile name stays one attribute value: the document keeps three medals.
  const std::string text = BuildMedalPayload("ann", "pw", "game", BuildMedalRows(medals, true));
  EXPECT_EQ(AttributeOrder(text, "medals"), "name password game ");
  TXmlNode document;
  document.ParseString(text.c_str());
  const TXmlNode* root = document.FindChild("medals");
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->ChildCount(), 3u);
  EXPECT_STREQ(root->ChildAt(2)->GetAttribute("name").c_str(), "a\"b<c/>");
}

// The attribute's text exactly as it stands in the payload.
std::string RawAttribute(const std::string& xml, const std::string& name) {
  const std::string opening = name + "=\"";
  const size_t at = xml.find(opening);
  if (at == std::string::npos) return "<none>";
  const size_t from = at + opening.size();
  return xml.substr(from, xml.find('"', from) - from);
}

// The service reads the payload with a standard XML reader, for which a character
// reference names a character, not a byte: UTF-8 text must go as one reference per character.
TEST(HiscorePayload, TextTypedAsUtf8GoesAsOneReferencePerCharacter) {
  const struct {
    const char* password;
    const char* sent;
  } cases[] = {
      {"caf\xc3\xa9", "caf&#233;"},
      {"\xe2\x82\xac" "5", "&#8364;5"},
      {"\xf0\x9f\x98\x80", "&#128512;"},
      {"a&b<", "a&amp;b&lt;"},
      // Bytes that spell no character keep a reference each.
      {"a\xbf" "b", "a&#191;b"},
      {"x\xc3", "x&#195;"},
      {"\xc0\x80", "&#192;&#128;"},
      {"\xed\xa0\x80", "&#237;&#160;&#128;"},
      {"\xc3\xa9\xbf\xc3\xa9", "&#233;&#191;&#233;"},
  };
  const HiscoreRow row = SampleRow();
  for (const auto& c : cases) {
    HiscoreScorePayload payload;
    payload.row = &row;
    payload.accountName = "ann";
    payload.password = c.password;
    payload.modeKey = "m";
    EXPECT_EQ(RawAttribute(BuildScorePayload(payload), "password"), c.sent) << c.password;
    EXPECT_EQ(RawAttribute(BuildMedalPayload("ann", c.password, "", ""), "password"), c.sent) << c.password;
  }
}

}  // namespace
