#include <gtest/gtest.h>

#include <string>

#include "core/io/xml_escape.h"

namespace {

struct UnescapeCase {
  std::string input;
  std::string output;
  bool beganWithEntity;
};

const UnescapeCase kUnescapeCases[] = {
    {"plain", "plain", false},
    {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'", true},
    {"a&amp;b", "a&b", false},
    {"&#65;&#233;", std::string("A\xE9"), true},
    {"&#321;", std::string("\x41"), true},  // 321 & 0xFF
    {"&#x41;", std::string(1, '\0'), true},  // atoi("x41") is 0
    {"&#;", std::string(1, '\0'), true},
    {"&#99999999999999999999;", std::string("\xFF"), true},  // saturates to INT_MAX
    {"&#65 and no end", "&#65 and no end", false},
    {"&nbsp; &amp", "&nbsp; &amp", false},
    {"&", "&", false},
    {"x&#65;", "xA", false},
};

class XmlUnescapeCases : public testing::TestWithParam<UnescapeCase> {};

TEST_P(XmlUnescapeCases, ReplacesEntitiesInPlace) {
  std::string text = GetParam().input;
  bool began = !GetParam().beganWithEntity;
  const int length = XmlUnescape(text.data(), static_cast<int>(text.size()), &began);
  EXPECT_EQ(text.substr(0, length), GetParam().output);
  EXPECT_EQ(began, GetParam().beganWithEntity);
}

INSTANTIATE_TEST_SUITE_P(Table, XmlUnescapeCases, testing::ValuesIn(kUnescapeCases));

TEST(XmlEscape, EscapesMarkupControlAndHighBytes) {
  EXPECT_STREQ(XmlEscape(str("a<b>&\"'")).c_str(), "a&lt;b&gt;&amp;&quot;&apos;");
  EXPECT_STREQ(XmlEscape(str("\r\n\x7F\x80\xFF")).c_str(), "&#13;&#10;\x7F&#128;&#255;");
  EXPECT_STREQ(XmlEscape(str()).c_str(), "");
}

TEST(XmlEscape, UnescapeUndoesEscapeForEveryByte) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  std::string escaped = XmlEscape(str(all.c_str())).c_str();
  const int length = XmlUnescape(escaped.data(), static_cast<int>(escaped.size()));
  EXPECT_EQ(escaped.substr(0, length), all);
}

}  // namespace
