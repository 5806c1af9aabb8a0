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

}  // namespace
