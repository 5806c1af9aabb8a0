// The markup reader: tag normalising, prefix-matched names, attributes, colours, escapes,
// and markup that is broken or nested too deep.
#include <string>

#include "core/ui/text_markup.h"
#include "tests/core/ui/text_fixture.h"

namespace text_test {
namespace {

TEST(TextMarkupReadTest, TagsAreNormalisedAndMeasured) {
  struct Case {
    const char* text;
    int consumed;
    const char* tag;
  };
  const Case cases[] = {
      {"<B>x", 3, "<b"},
      {"<font Size = '20'>", 18, "<fontsize='20'"},
      {"<font face='My Font Name'>", 26, "<fontface='My font name'"},  // lower case after the first space
      {"<a id=\"x>y\">", 9, "<aid=\"x"},                              // '>' ends the tag even in quotes
      {"<b", 0, ""},                                                    // no '>': not a tag
  };
  for (const Case& c : cases) {
    str tag;
    EXPECT_EQ(ReadTag(c.text, tag), c.consumed) << c.text;
    if (c.consumed) {
      EXPECT_EQ(std::string(tag.c_str()), c.tag) << c.text;
    }
  }
}

TEST(TextMarkupReadTest, OverlongTagEndsAtTheBufferAndTheRestIsText) {
  const std::string text = "<" + std::string(200, 'x') + ">";
  str tag;
  EXPECT_EQ(ReadTag(text.c_str(), tag), 128);
  EXPECT_EQ(tag.length(), 128);
}

TEST(TextMarkupReadTest, AttributesNeedQuotes) {
  struct Case {
    const char* tag;
    const char* name;
    bool found;
    const char* value;
  };
  const Case cases[] = {
      {"<fontsize='20'", "size", true, "20"},
      {"<fontsize=\"20\"", "size", true, "20"},
      {"<fontsize=20", "size", false, ""},
      {"<fontsize=20color='ff0000'", "size", true, "ff0000"},  // a later quote is taken
      {"<b", "size", false, ""},
  };
  for (const Case& c : cases) {
    str value;
    EXPECT_EQ(GetTagAttribute(c.tag, c.name, value), c.found) << c.tag;
    if (c.found) {
      EXPECT_EQ(std::string(value.c_str()), c.value) << c.tag;
    }
  }
}

TEST(TextMarkupReadTest, HexColoursStopAtTheFirstOtherCharacter) {
  int digits = 0;
  EXPECT_EQ(ParseHexColor("#EB490Bh", &digits), 0xEB490Bu);
  EXPECT_EQ(digits, 6);
  EXPECT_EQ(ParseHexColor("11223344", &digits), 0x11223344u);
  EXPECT_EQ(digits, 8);
  EXPECT_EQ(ParseHexColor("zz", &digits), 0u);
}

TEST(TextMarkupReadTest, Utf8DecodingNeverReadsPastTheText) {
  struct Case {
    std::string text;
    uint32_t code;
    int last;
  };
  const Case cases[] = {
      {"a", 'a', 0},
      {"\xC3\xA9", 0xE9, 1},
      {"\xE2\x82\xAC", 0x20AC, 2},
      {"\xF0\x9F\x98\x80", 0x1F600, 3},
      {"\xF0\x9F", 0xF0, 0},  // cut short: the lead byte alone
      {"\x80", 0x80, 0},      // a stray continuation byte is itself
  };
  for (const Case& c : cases) {
    int index = 0;
    EXPECT_EQ(Utf8DecodeAt(c.text.c_str(), static_cast<int>(c.text.size()), index), c.code);
    EXPECT_EQ(index, c.last);
  }
}

using TextMarkupTest = TextTest;

TEST_F(TextMarkupTest, StyleTagsSetTheRunsThatFollow) {
  struct Case {
    const char* text;
    bool bold, italic, underline;
  };
  const Case cases[] = {
      {"<b>x", true, false, false},  {"<i>x", false, true, false},   {"<u>x", false, false, true},
      {"<big>x", true, false, false},  // names match by prefix
      {"<img>x", false, true, false},  {"<b></b>x", false, false, false},
      {"<zap>x", false, false, false},  // unknown tags are dropped
      {"\\<b>x", false, false, false},  // escaped: shown as text
  };
  for (const Case& c : cases) {
    auto block = Make(c.text, 1000);
    ASSERT_EQ(block->GetLineCount(), 1) << c.text;
    const TTextRun& run = block->GetLine(0).runs.back();
    EXPECT_EQ(run.bold, c.bold) << c.text;
    EXPECT_EQ(run.italic, c.italic) << c.text;
    EXPECT_EQ(run.underline, c.underline) << c.text;
  }
}

TEST_F(TextMarkupTest, EscapesAndUnclosedBracketsShowAsText) {
  auto escaped = Make("\\<b>x", 1000);
  EXPECT_EQ(Shown(*escaped), "\\<b>x");
  EXPECT_EQ(escaped->GetLine(0).runs.size(), 1u);
  EXPECT_EQ(escaped->GetLine(0).runs[0].endX, (4 + 4 * 16) / 4) << "four characters wide";
  auto open = Make("a<b", 1000);
  EXPECT_EQ(Shown(*open), "a<b");
}

TEST_F(TextMarkupTest, ColoursOfFontsLinksAndOutlines) {
  auto font = Make("<font color='#11223344'>x", 1000);
  const TColor fontColour = font->GetLine(0).runs.back().color;
  EXPECT_EQ(fontColour, TColor(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f));

  auto link = Make("<a id='go' color='11223344'>x</a>y", 1000);
  const auto& runs = link->GetLine(0).runs;
  EXPECT_EQ(runs[1].linkId, "go");
  EXPECT_EQ(runs[1].linkColor, TColor(0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f, 1.0f));
  EXPECT_EQ(runs.back().linkId, "");

  auto outline = Make("<outline>x", 1000);
  EXPECT_EQ(outline->GetLine(0).runs.back().outlineSize, 2.0f);
  EXPECT_EQ(outline->GetLine(0).runs.back().outlineColor, TColor());
  auto coloured = Make("<outline color='ff0000' size='3'>x</outline>y", 1000);
  EXPECT_EQ(coloured->GetLine(0).runs[1].outlineColor, TColor(1, 0, 0, 1));
  EXPECT_EQ(coloured->GetLine(0).runs[1].outlineSize, 3.0f);
  EXPECT_EQ(coloured->GetLine(0).runs.back().outlineSize, 0.0f);
}

TEST_F(TextMarkupTest, FontSizesAndClosingTagsBeyondTheStack) {
  auto sized = Make("<font size='50'>x</font></font></font>y", 1000);
  const auto& runs = sized->GetLine(0).runs;
  EXPECT_EQ(runs[1].size, 50);
  EXPECT_EQ(runs.back().size, kSize) << "extra closing tags are clamped";
}

TEST_F(TextMarkupTest, DeepNestingIsCountedButNotStored) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "<font size='" + std::to_string(10 + i) + "'><center>";
  text += "x";
  for (int i = 0; i < 40; ++i) text += "</font></center>";
  text += "y";
  auto block = Make(text.c_str(), 1000);
  ASSERT_GT(block->GetLineCount(), 1);
  // Every level opened was closed again: y is back at the block's own size and flags.
  const TTextLine& last = block->GetLine(block->GetLineCount() - 1);
  EXPECT_EQ(last.runs.back().size, kSize);
  EXPECT_EQ(last.originX, 0);
}

}  // namespace
}  // namespace text_test

namespace text_test {
namespace {

TEST(PlainTextTest, MarkupCharactersAreEscapedAndBytesOutsideWholeCharactersBecomeLatin1) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"tags", "<b>Ann</b>", "\\<b>Ann\\</b>"},
      {"backslash", "a\\b\\", "a\\\\b\\\\"},
      {"any language stays", "Zoë Ωμέγα Юля 李雷 \xF0\x9F\x98\x80", "Zoë Ωμέγα Юля 李雷 \xF0\x9F\x98\x80"},
      // A lead byte would take the escape as its continuation and leave the '<' bare.
      {"stray lead before markup", "\xE9X<b>", "\xC3\xA9X\\<b>"},
      {"cut at the end", "Zo\xC3", "Zo\xC3\x83"},
      {"overlong '<'", "\xC0\xBC", "\xC3\x80\xC2\xBC"},
      {"lone continuation", "\x80x", "\xC2\x80x"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(PlainText(str(c.text.c_str())).c_str()), c.shown) << c.name;
}

// Whatever outside text holds, made plain it lays out as its own characters: no tag is read,
// so nothing turns bold, becomes a link, breaks the line, moves the pen or names a font.
TEST_F(TextMarkupTest, PlainTextLaysOutAsItsCharactersWithNoTagTakingEffect) {
  const std::string hostile[] = {
      "<b>ann</b>", "<a id='submit'>x</a>", "<font face='/dev/zero'>x", "<br>x<center>y</p>", "<cursor><tab pos='99'>",
      "<i><u><outline>z", "\xE9x<b>y", "\\<i>z", "<<a id='done'>>",
  };
  for (const std::string& text : hostile) {
    const str plain = PlainText(str(text.c_str()));
    auto block = Make(plain.c_str(), 100000);
    ASSERT_EQ(block->GetLineCount(), 1) << text;
    EXPECT_EQ(Shown(*block), plain.c_str()) << "every character laid out: " << text;
    for (const TTextRun& run : block->GetLine(0).runs) {
      EXPECT_FALSE(run.bold || run.italic || run.underline || run.cursor) << text;
      EXPECT_EQ(run.linkId.length(), 0) << text;
      EXPECT_EQ(run.tabPosition, 0) << text;
      EXPECT_EQ(run.outlineSize, 0.0f) << text;
    }
  }
  EXPECT_EQ(log_.Text().find("/dev/zero"), std::string::npos) << "no font was asked for";
}

}  // namespace
}  // namespace text_test
