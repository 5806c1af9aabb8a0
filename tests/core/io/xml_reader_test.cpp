#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/io/xml_node.h"
#include "core/io/xml_reader.h"
#include "tests/support/log_capture.h"
#include "tests/core/io/xml_test_helpers.h"

using test_support::DescribeXml;
using test_support::ParseAndDescribe;

namespace {

struct ReaderCase {
  const char* what;
  std::string input;
  std::string tree;
};

const ReaderCase kReaderCases[] = {
    {"quoted and bare attributes, blanks joined", "<a x = \"1\" y = 2>hello   world</a>",
     "{a[x=\"1\" y=2]'hello world'}"},
    {"self-closing and empty elements", "<a><b/><c></c></a>", "{a{b,c}}"},
    {"attributes on a self-closing element", "<a x=\"1\"/><b y=2/>", "{a[x=\"1\"],b[y=2]}"},
    {"declaration kept as an empty child", "<?xml version=\"1.0\"?>\n<root><x/></root>",
     "{?xml[version=\"1.0\"],root{x}}"},
    {"doctype is empty", "<!DOCTYPE html><a>t</a>", "{!DOCTYPE,a't'}"},
    {"comment ends at the first >", "<a><!-- note --><b/></a>", "{a{!--,b}}"},
    {"comment with markup inside", "<a><!-- x > y --></a>", "{a'y -- >'{!--}}"},
    {"= in text gets blanks, quotes vanish", "<a>x=\"y\"</a>", "{a'x = y'}"},
    {"entity-made markup is text", "<a>&lt;b&gt;</a>", "{a'<b>'}"},
    {"entity-made < alone is text", "<a>&lt; b</a>", "{a'< b'}"},
    {"quoted markup is text", "<a>\"<b>\"</a>", "{a'<b>'}"},
    {"any end tag closes the open element", "<a><b></c>text</a>", "{a'text'{b}}"},
    {"numeric entity gives one byte", "<a v=\"&#233;\"/>", "{a[v=\"\xE9\"]}"},
    {"empty quoted value", "<a x=\"\"></a>", "{a[x=\"\"]}"},
    {"a name without a value is dropped", "<a b c=\"1\" d></a>", "{a[c=\"1\"]}"},
    {"entity-made slash does not close the tag", "<a &#47;>t</a>", "{a't'}"},
    {"multi-byte characters stay whole", "<a>\xC3\xA9t\xC3\xA9</a>", "{a'\xC3\xA9t\xC3\xA9'}"},
    {"elements open at the end are complete", "<a><b>text", "{a{b'text'}}"},
    {"input ending inside a tag", "<a x=\"1", "{a[x=\"1\"]}"},
    {"input ending after <", "<a><", "{a}"},
    {"an empty quoted text ends the content", "<a>one \"\" two</a>", "'two'{a'one'}"},
    {"an unnamed element is transparent", "<>\n<a/>\n<b/>\n</>", "{a,b}"},
    {"a NUL made by an entity ends its token", "<a>x&#0;y z</a>", "{a'x z'}"},
    {"empty input", "", ""},
    {"whitespace only", " \n\t ", ""},
    {"text outside elements", "lead <a/>", "'lead'{a}"},
    {"CDATA is text as written", "<a>x <![CDATA[<b> &amp; \"q\"  y]]> z</a>", "{a'x <b> &amp; \"q\"  y z'}"},
    {"CDATA holding ] and ]>", "<a><![CDATA[a]b]>c]]]></a>", "{a'a]b]>c]'}"},
    {"an empty CDATA adds nothing", "<a><![CDATA[]]></a>", "{a}"},
    {"not quite CDATA is a name", "<a><![CDAT x/></a>", "{a{![CDAT}}"},
    {"a processing instruction has no content", "<?pi data?><a/>", "{?pi,a}"},
    {"a ? straight before > ends the name", "<?pi?><a/>", "{?pi,a}"},
    {"processing instruction inside an element", "<a><?pi x=\"1\"?>t</a>", "{a't'{?pi[x=\"1\"]}}"},
};

class XmlReaderCases : public testing::TestWithParam<ReaderCase> {};

TEST_P(XmlReaderCases, BuildsTheExpectedTree) {
  EXPECT_EQ(ParseAndDescribe(GetParam().input), GetParam().tree) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, XmlReaderCases, testing::ValuesIn(kReaderCases));

TEST(XmlReader, FindChildSkipsTheDeclaration) {
  TXmlNode document;
  document.ParseString("<?xml version=\"1.0\"?><settings a=\"1\"/>");
  TXmlNode* settings = document.FindChild("settings");
  ASSERT_NE(settings, nullptr);
  bool quoted = false;
  EXPECT_STREQ(settings->GetAttribute("a", &quoted).c_str(), "1");
  EXPECT_TRUE(quoted);
  EXPECT_EQ(document.FindChild("Settings"), nullptr) << "names are case-sensitive";
}

TEST(XmlReader, ParsingAppendsToExistingChildren) {
  TXmlNode document;
  document.ParseString("<a/>");
  document.ParseString("<b/>");
  EXPECT_EQ(DescribeXml(document), "{a,b}");
}

TEST(XmlReader, DeepNestingIsReadFlatWithOneLogLine) {
  test_support::LogCapture log;
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "<a>";
  for (int i = 0; i < 20000; ++i) deep += "</a>";
  TXmlNode document;
  document.ParseString(deep.c_str());
  int depth = 0;
  for (const TXmlNode* node = &document; node->ChildCount() > 0; node = node->ChildAt(node->ChildCount() - 1)) {
    ++depth;
  }
  EXPECT_LE(depth, kXmlMaxDepth);
  EXPECT_GT(depth, 10);
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_NE(log.Messages()[0].find("nested deeper"), std::string::npos);
}

struct CutCase {
  std::string input;
  bool logged;
};

const CutCase kCutCases[] = {
    {"<a><b>t", true},     {"<a x=\"1", true}, {"<a><!-- c", true},       {"<a></", true},
    {"<", true},           {"<a/>", false},     {"<a>t</a><b></b>", false}, {"text", false},
    {"<?xml version=\"1.0\"?>", false},        {"", false},
};

TEST(XmlReader, CutInputIsLoggedOnce) {
  for (const CutCase& c : kCutCases) {
    test_support::LogCapture log;
    TXmlNode document;
    document.ParseString(c.input.c_str());
    const std::vector<std::string> expected =
        c.logged ? std::vector<std::string>{"XML: text ends inside an unfinished element or tag; keeping what was read"}
                 : std::vector<std::string>{};
    EXPECT_EQ(log.Messages(), expected) << c.input;
  }
}

// Read under rules, a document tells whether it was whole, without a log line: the caller
// decides what a cut or rootless document means. The tree is the forgiving reader's either way.
// A text that ends before any element began (after a declaration, a comment, a doctype, blanks
// or loose text) has no root: every prefix of a document up to its root reads so.
TEST(XmlReader, ParseTextTellsAWholeDocumentFromACutOrRootlessOne) {
  const struct {
    std::string input;
    TXmlReadResult result;
  } cases[] = {
      {"<a/>", TXmlReadResult::Whole},
      {"<a>t</a><b></b>", TXmlReadResult::Whole},
      {"<hiscore><scores/></hiscore>\n", TXmlReadResult::Whole},
      {"<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE a>\n<a/>", TXmlReadResult::Whole},
      {"<?xml version=\"1.0\"?><a/><!-- after the root -->", TXmlReadResult::Whole},
      {"<a><b>t", TXmlReadResult::Cut},
      {"<a x=\"1", TXmlReadResult::Cut},
      {"<a><!-- c", TXmlReadResult::Cut},
      {"<a></", TXmlReadResult::Cut},
      {"<", TXmlReadResult::Cut},
      {"<?xml version=\"1.0\"?>\n<hisc", TXmlReadResult::Cut},
      {"<?xml vers", TXmlReadResult::Cut},
      {"<!-- a comment cut", TXmlReadResult::Cut},
      {"<hiscore><scores><score name=\"ann\" score=\"400", TXmlReadResult::Cut},
      {"<hiscore><scores><score name=\"ann\"/>", TXmlReadResult::Cut},
      {"<hiscore><scores/></hisc", TXmlReadResult::Cut},
      {"", TXmlReadResult::NoRoot},
      {" \r\n\t", TXmlReadResult::NoRoot},
      {"text", TXmlReadResult::NoRoot},
      {"<?xml version=\"1.0\"?>", TXmlReadResult::NoRoot},
      {"<?xml version=\"1.0\"?>\n", TXmlReadResult::NoRoot},
      {"<?xml version=\"1.0\"?>\r\n\r\n", TXmlReadResult::NoRoot},
      {"<?xml version=\"1.0\"?>\n<!-- the scores follow -->\n", TXmlReadResult::NoRoot},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE hiscore>\n", TXmlReadResult::NoRoot},
      {"<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"s.css\"?>\n", TXmlReadResult::NoRoot},
      // A quote left open is text cut short, an empty one too.
      {"<hiscore>\"", TXmlReadResult::Cut},
      {"<hiscore>\"a", TXmlReadResult::Cut},
      {"<hiscore><message>\"", TXmlReadResult::Cut},
      {"<hiscore>\"\"</hiscore>", TXmlReadResult::Whole},
      // CDATA sections and processing instructions in whole documents.
      {"<a><![CDATA[<b>]]></a>", TXmlReadResult::Whole},
      {"<a><![CDATA[<b>]]", TXmlReadResult::Cut},
      {"<a><![CDATA[", TXmlReadResult::Cut},
      {"<a><![CD", TXmlReadResult::Cut},
      {"<?xml version=\"1.0\"?><?pi data?><a/>", TXmlReadResult::Whole},
      {"<?pi?><a/>", TXmlReadResult::Whole},
      {"<a><?pi data?></a>", TXmlReadResult::Whole},
      {"<?pi data?>", TXmlReadResult::NoRoot},
      {"<!-- only a comment -->", TXmlReadResult::NoRoot},
  };
  for (const auto& c : cases) {
    test_support::LogCapture log;
    TXmlNode document;
    EXPECT_EQ(document.ParseText(c.input.data(), c.input.size(), TXmlReadRules()), c.result) << c.input;
    EXPECT_TRUE(log.Messages().empty()) << c.input;
    EXPECT_EQ(DescribeXml(document), ParseAndDescribe(c.input)) << c.input;
  }
}

// Records the parse callbacks; every element is folded into the recorder itself.
class Recorder : public TXmlNode {
 public:
  TXmlNode* OnElement(const str& name) override {
    events.push_back(std::string("element ") + name.c_str());
    return this;
  }
  void OnEndElement(const str& name) override { events.push_back(std::string("end ") + name.c_str()); }
  void OnText(const char* text, int length) override { events.push_back("text " + std::string(text, length)); }
  void OnAttribute(const str& name, const str& value, bool quoted) override {
    events.push_back(std::string("attribute ") + name.c_str() + "=" + value.c_str() + (quoted ? " quoted" : ""));
  }
  std::vector<std::string> events;
};

TEST(XmlReader, BuildsOnlyThroughTheFourCallbacks) {
  Recorder recorder;
  recorder.ParseString("<a x=\"1\">hi <b y=2/></a>");
  const std::vector<std::string> expected = {
      "element a", "attribute x=1 quoted", "text hi", "element b", "attribute y=2", "end a",
  };
  EXPECT_EQ(recorder.events, expected);
  EXPECT_EQ(recorder.ChildCount(), 0u);
}

class Refuser : public TXmlNode {
 public:
  TXmlNode* OnElement(const str& name) override {
    if (std::string(name.c_str()) == "skip") return nullptr;
    return TXmlNode::OnElement(name);
  }
};

TEST(XmlReader, RefusedElementsAreDroppedWithTheirContent) {
  Refuser document;
  document.ParseString("<skip a=\"1\">text<inner/></skip><keep/>");
  EXPECT_EQ(DescribeXml(document), "{keep}");
}

}  // namespace
