#include "game/xsell/cross_sell_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/io/xml_node.h"
#include "tests/support/str_print.h"

namespace {

TCrossSellFile Read(const std::string& text) {
  TXmlNode document;
  document.ParseString(text.c_str());
  return ReadCrossSellFile(document);
}

TEST(CrossSellFileTest, GamesSiteLinkAndMiddleLinesAreReadInFileOrder) {
  const TCrossSellFile file = Read(
      "<?xml version=\"1.0\"?>\n<xsell>"
      "<gameinfo description=\"One\" linktext=\"Play\" link=\"https://games.example.com/one\"/>"
      "<sitelink link=\"https://games.example.com/\"/>"
      "<other description=\"not a game\"/>"
      "<gameinfo description=\"Two &amp; more\"/>"
      "<centertext text1=\"Top\"/>"
      "</xsell>");
  ASSERT_TRUE(file.hasRoot);
  ASSERT_EQ(file.entries.size(), 2u);
  EXPECT_EQ(file.entries[0].description, str("One"));
  EXPECT_EQ(file.entries[0].linkText, str("Play"));
  EXPECT_EQ(file.entries[0].link, str("https://games.example.com/one"));
  EXPECT_EQ(file.entries[1].description, str("Two & more"));
  EXPECT_EQ(file.entries[1].linkText, str("")) << "a missing attribute reads empty";
  EXPECT_TRUE(file.hasSiteLink);
  EXPECT_EQ(file.siteLink, str("https://games.example.com/"));
  EXPECT_TRUE(file.hasCenterText);
  EXPECT_EQ(file.centerText1, str("Top"));
  EXPECT_EQ(file.centerText2, str(""));
}

TEST(CrossSellFileTest, WithoutAnXsellElementNothingIsRead) {
  for (const char* text : {"", "<games><gameinfo description=\"x\"/></games>", "not xml at all", "<xsel/>"}) {
    const TCrossSellFile file = Read(text);
    EXPECT_FALSE(file.hasRoot) << text;
    EXPECT_TRUE(file.entries.empty()) << text;
    EXPECT_FALSE(file.hasSiteLink) << text;
  }
  const TCrossSellFile empty = Read("<xsell/>");
  EXPECT_TRUE(empty.hasRoot);
  EXPECT_FALSE(empty.hasSiteLink);
  EXPECT_FALSE(empty.hasCenterText);
}

TEST(CrossSellFileTest, GamesPastTheSeventhAreCountedAndLeftOut) {
  std::string text = "<xsell>";
  for (int i = 1; i <= 9; ++i) text += "<gameinfo description=\"g" + std::to_string(i) + "\"/>";
  const TCrossSellFile file = Read(text + "</xsell>");
  ASSERT_EQ(file.entries.size(), 7u);
  EXPECT_EQ(file.entries[6].description, str("g7"));
  EXPECT_EQ(file.ignoredEntries, 2u);
}

}  // namespace
