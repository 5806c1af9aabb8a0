#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/io/xml_node.h"
#include "tests/core/io/xml_test_helpers.h"

using test_support::DescribeXml;

namespace {

struct WriterCase {
  const char* what;
  std::function<void(TXmlNode&)> build;  // builds below an element named "p"
  std::string text;
};

const WriterCase kWriterCases[] = {
    {"an empty element is never self-closing", [](TXmlNode&) {}, "<p>\n</p>\n"},
    {"attribute, child and escaped text",
     [](TXmlNode& p) {
       p.SetAttribute("n", "1");
       p.AddChild("q")->OnText("A&B", 3);
     },
     "<p\n    n=\"1\">\n    <q>\n    A&amp;B\n    </q>\n</p>\n"},
    {"one attribute a line, in order",
     [](TXmlNode& p) {
       p.SetAttribute("b", "2");
       p.SetAttributeInt("a", -7);
     },
     "<p\n    b=\"2\"\n    a=\"-7\">\n</p>\n"},
    {"unquoted values are written bare",
     [](TXmlNode& p) { p.OnAttribute(str("x"), str("1"), false); },
     "<p\n    x=1>\n</p>\n"},
    {"values and names are escaped",
     [](TXmlNode& p) { p.SetAttribute("k'", "<\"a\">"); },
     "<p\n    k&apos;=\"&lt;&quot;a&quot;&gt;\">\n</p>\n"},
    {"control and high bytes become numeric entities",
     [](TXmlNode& p) { p.OnText("a\tb\xC3\xA9", 5); },
     "<p>\na&#9;b&#195;&#169;\n</p>\n"},
    {"grandchildren indent by four more",
     [](TXmlNode& p) { p.AddChild("q")->AddChild("r"); },
     "<p>\n    <q>\n        <r>\n        </r>\n    </q>\n</p>\n"},
};

class XmlWriterCases : public testing::TestWithParam<WriterCase> {};

TEST_P(XmlWriterCases, WritesTheExactText) {
  TXmlNode p("p");
  GetParam().build(p);
  EXPECT_EQ(std::string(p.ToString().c_str()), GetParam().text) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, XmlWriterCases, testing::ValuesIn(kWriterCases));

TEST(XmlWriter, StartTagNameIsRawEndTagNameEscaped) {
  TXmlNode node("a&b");
  EXPECT_STREQ(node.ToString().c_str(), "<a&b>\n</a&amp;b>\n");
}

TEST(XmlWriter, DocumentWritesAnUnnamedWrapperThatReadsBack) {
  TXmlNode document;
  TXmlNode* settings = document.AddChild("settings");
  settings->SetAttribute("fullscreen", "1");
  settings->AddChild("entry")->SetAttribute("name", "a b");
  document.AddChild("other");
  const str written = document.ToString();
  EXPECT_EQ(std::string(written.c_str()).substr(0, 3), "<>\n");

  TXmlNode reread;
  reread.ParseString(written.c_str());
  EXPECT_EQ(DescribeXml(reread), DescribeXml(document));
}

TEST(XmlWriter, BytesSurviveAWriteAndARead) {
  // Any byte in a quoted value; in text, everything but the blanks and "=" that the
  // reader's tokens reshape.
  std::string value;
  for (int byte = 1; byte < 256; ++byte) value += static_cast<char>(byte);
  std::string text = "\xC3\xA9t\xE2\x82\xAC\x01\t\r\n<&>\"'";
  TXmlNode element("e");
  element.SetAttribute("v", value.c_str());
  element.OnText(text.data(), static_cast<int>(text.size()));

  TXmlNode reread;
  reread.ParseString(element.ToString().c_str());
  const TXmlNode* e = reread.FindChild("e");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::string(e->GetAttribute("v").c_str()), value);
  EXPECT_EQ(std::string(e->GetText().c_str()), text);
}

TEST(XmlWriter, RepeatedWritesGiveTheSameText) {
  TXmlNode root("root");
  for (int i = 0; i < 500; ++i) root.AddChild("item")->SetAttributeInt("i", i);
  const std::string first = root.ToString().c_str();
  EXPECT_GT(first.size(), 4096u);
  EXPECT_EQ(std::string(root.ToString().c_str()), first);
}

TEST(XmlNode, SetAttributeReplacesTheFirstMatchAndQuotesIt) {
  TXmlNode node;
  node.ParseString("<a x=1 x=2/>");
  TXmlNode* a = node.FindChild("a");
  ASSERT_NE(a, nullptr);
  a->SetAttribute("x", "3");
  EXPECT_EQ(DescribeXml(*a), "a[x=\"3\" x=2]");
}

TEST(XmlNode, GetAttributeOfAMissingNameLeavesQuotedAlone) {
  TXmlNode node("a");
  bool quoted = true;
  EXPECT_STREQ(node.GetAttribute("none", &quoted).c_str(), "");
  EXPECT_TRUE(quoted);
}

TEST(XmlNode, IteratorsWalkChildrenAndAttributesInOrder) {
  TXmlNode document;
  document.ParseString("<a p=\"1\" q=\"2\"><x/><y/><x/></a>");
  TXmlNode* a = document.FindChild("a");
  ASSERT_NE(a, nullptr);

  std::string seen;
  str name;
  TXmlNode* child = nullptr;
  a->BeginChildren();
  while (a->NextChild(&name, &child)) seen += std::string(name.c_str()) + (child ? "+" : "-");
  EXPECT_EQ(seen, "x+y+x+");
  EXPECT_FALSE(a->NextChild(&name, &child));

  seen.clear();
  str value;
  a->BeginAttributes();
  while (a->NextAttribute(&name, &value)) seen += std::string(name.c_str()) + value.c_str();
  EXPECT_EQ(seen, "p1q2");
}

}  // namespace
