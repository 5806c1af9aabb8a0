// Text layout: line breaking and wrapping, alignment, vertical anchoring and the setters.
#include <cmath>
#include <cstdlib>

#include "core/app/platform.h"
#include "core/io/file_names.h"
#include "core/render/vector_font.h"
#include "core/ui/text_font_cache.h"

#include "tests/core/ui/text_fixture.h"

namespace text_test {
namespace {

using TextLayoutTest = TextTest;

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceOrBeforeTheOverflowingCharacter) {
  struct Case {
    const char* text;
    int width;
    const char* shown;
  };
  // Each character is 4 px wide and the line needs 2 px of margin: "abc" fits 14 px.
  const Case cases[] = {
      {"ab", 0, "a|b"},                  // the first character of a line always stays
      {"abc def", 20, "abc|def"},        // the space is drawn on neither line
      {"ab cd ef", 24, "ab cd|ef"},      // the last space before the overflow
      {"abcdef", 12, "ab|cd|ef"},        // no space: the overflowing character moves on
      {"abc", 100, "abc"},
      {"a\nb", 100, "a|b"},              // a newline ends the line and is not shown
  };
  for (const Case& c : cases) {
    auto block = Make(c.text, c.width);
    EXPECT_EQ(Shown(*block), c.shown) << c.text << " in " << c.width;
  }
}

TEST_F(TextLayoutTest, LegacyWrapKeepsTheOverflowingCharacterOnItsLine) {
  // The legacy rule stays on for the rest of the run, so it is tried in a child process.
  EXPECT_EXIT(
      {
        TPlatform::SetConfig(setting::kLegacyLineWrap, "1");
        auto block = Make("abcdef", 12);
        std::exit(Shown(*block) == "abc|def" ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(TextLayoutTest, WrappingAtASpaceInAnEarlierRunDropsTheLaterRuns) {
  // "ab " then bold "cd": the break at the space ends the first run before it.
  auto block = Make("ab <b>cdef", 20);
  ASSERT_GE(block->GetLineCount(), 2);
  const TTextLine& first = block->GetLine(0);
  ASSERT_EQ(first.runs.size(), 2u);
  EXPECT_EQ(first.runs[0].last, 1);
  EXPECT_EQ(first.runs[0].endX, (4 + 2 * 16) / 4);
  EXPECT_EQ(first.runs[1].last, first.runs[1].first - 1) << "the current run is left empty";
  EXPECT_EQ(Shown(*block).substr(0, 3), "ab|");
}

TEST_F(TextLayoutTest, ItalicShiftsThePenWhereTheSlantStartsAndACursorThereTakesItBack) {
  // The shift is a third of the run scale times the font's bottom: 0.8 / 3 * 20 quarter
  // pixels. "ab" alone ends at 4 + 2 * 16 = 36 quarter pixels.
  struct Case {
    const char* text;
    int endX;
  } cases[] = {
      {"ab", 36 / 4},
      {"<i>ab", 41 / 4},  // 36 + 5.3 = 41.3 quarter pixels
      {"<i><cursor>ab", 36 / 4},
  };
  for (const Case& c : cases) {
    auto block = Make(c.text, 100);
    ASSERT_EQ(block->GetLineCount(), 1) << c.text;
    EXPECT_EQ(block->GetLine(0).runs.back().endX, c.endX) << c.text;
  }
}

TEST_F(TextLayoutTest, HugeSizesAndPadsMeasureTallNeverNegative) {
  for (const char* text : {"a<br pad='2147483647'>b<br pad='2147483647'>c", "<font size='2000000000'>a\nb\nc</font>",
                           "<font size='-2000000000'>a\nb</font>"}) {
    auto block = Make(text, 100);
    EXPECT_GE(block->GetTotalHeight(), 0) << text;
    for (int i = 0; i < block->GetLineCount(); ++i) EXPECT_GE(block->GetLine(i).height, 0) << text << " " << i;
    TRect bounds;
    block->GetBounds(bounds, 1.0f);
    EXPECT_GE(bounds.bottom, bounds.top) << text;
  }
}

TEST_F(TextLayoutTest, BreaksAndAlignmentTagsMakeLines) {
  auto breaks = Make("<br><br>x", 100);
  ASSERT_EQ(breaks->GetLineCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(breaks->GetLine(i).height, kSize) << i;

  // A line holding only a line break is as high as its font, as one ended by a tag is.
  for (const char* text : {"a\n\nb", "a<br><br>b", "\n\nb"}) {
    auto lines = Make(text, 100);
    ASSERT_EQ(lines->GetLineCount(), 3) << text;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines->GetLine(i).height, kSize) << text << " line " << i;
  }

  auto padded = Make("a<br pad='7'>b", 100);
  ASSERT_EQ(padded->GetLineCount(), 2);
  EXPECT_EQ(padded->GetLine(0).height, kSize + 7);
  EXPECT_EQ(padded->GetTotalHeight(), 2 * kSize + 7);

  auto centred = Make("<center>x", 100);
  ASSERT_EQ(centred->GetLineCount(), 2);
  EXPECT_EQ(centred->GetLine(0).height, 0);
  EXPECT_EQ(centred->GetLine(1).originX, 50);
  EXPECT_FLOAT_EQ(centred->GetLine(1).fractionX, -5 * 0.5f + 1 + 0.5f);  // w = nearest(20) / 4

  // The alignment ends with its closing tag: b is laid out with the block's flags.
  auto ended = Make("<center>a</center>b", 100, 100, TTextBlock::kAlignRight);
  ASSERT_EQ(ended->GetLineCount(), 3);
  EXPECT_EQ(ended->GetLine(1).originX, 50);
  EXPECT_EQ(ended->GetLine(2).originX, 100 - 0 - 1);
  EXPECT_FLOAT_EQ(ended->GetLine(2).fractionX, -5 + 1 + 0.5f);
}

TEST_F(TextLayoutTest, VerticalAnchoring) {
  struct Case {
    int flags, anchor;
    float offset;
  };
  const Case cases[] = {{0, 0, 0.0f},
                        {TTextBlock::kCenterY, 50, -25.0f},
                        {TTextBlock::kAlignBottom, 100, -50.0f},
                        {TTextBlock::kCenterY | TTextBlock::kAlignBottom, 50, -25.0f}};
  for (const Case& c : cases) {
    auto block = Make("a<br>b", 100, 100, c.flags);
    EXPECT_EQ(block->GetTopAnchor(), c.anchor) << c.flags;
    EXPECT_FLOAT_EQ(block->GetVerticalOffset(), c.offset) << c.flags;
  }
}

TEST_F(TextLayoutTest, TabMovesTheNextRun) {
  auto block = Make("a<tab pos='150'>b", 1000);
  ASSERT_EQ(block->GetLineCount(), 1);
  const auto& runs = block->GetLine(0).runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].tabPosition, 600);
  EXPECT_EQ(runs[1].startX, 150);
}

TEST_F(TextLayoutTest, ATabTooFarToScaleStopsAMillionPixelsOut) {
  // Positions are kept in quarter pixels.
  struct Case {
    const char* pos;
    int quarterPixels;
  } const cases[] = {{"999999999", 4000000}, {"-999999999", -4000000}, {"99999999999999999999", 4000000}};
  for (const Case& c : cases) {
    const std::string text = std::string("a<tab pos='") + c.pos + "'>b";
    auto block = Make(text.c_str(), 1000);
    ASSERT_GE(block->GetLineCount(), 1) << c.pos;
    const auto& runs = block->GetLine(0).runs;
    ASSERT_FALSE(runs.empty()) << c.pos;
    EXPECT_EQ(runs[0].tabPosition, c.quarterPixels) << c.pos;
  }
}

TEST_F(TextLayoutTest, SettersLayOutAgainOnlyOnChange) {
  auto block = Make("abc", 100);
  const int count = block->GetLayoutCount();
  block->SetText("abc");
  block->SetSize(100, 100);
  block->SetFont(kFont);
  block->SetFontSize(kSize);
  block->SetColor(TColor(0, 0, 0, 1));
  block->SetFlags(0);
  EXPECT_EQ(block->GetLayoutCount(), count);
  block->SetText("abd");
  block->SetFont("");
  EXPECT_EQ(block->GetFontName(), "__DEFAULT");
  EXPECT_EQ(block->GetLayoutCount(), count + 2);
  block->SetFont(nullptr);
  EXPECT_EQ(block->GetLayoutCount(), count + 2);
}

TEST_F(TextLayoutTest, RotationNearlyWholeTurnsAreExact) {
  auto block = Make("a", 100);
  block->SetRotation(360.0f, 5, 6);
  EXPECT_EQ(block->GetCosine(), 1.0f);
  EXPECT_EQ(block->GetSine(), 0.0f);
  block->SetRotation(90.0f, 0, 0);
  EXPECT_NEAR(block->GetCosine(), 0.0f, 1e-6);
  EXPECT_NEAR(block->GetSine(), 1.0f, 1e-6);
}

TEST_F(TextLayoutTest, ScrollLimitCountsLinesThatFitFromTheEnd) {
  auto block = Make("a<br>b<br>c<br>d", 100, 60);  // four lines of 25 px in a 60 px box
  EXPECT_EQ(block->GetScrollLimit(1.0f, 0), 2);
  EXPECT_EQ(block->GetScrollLimit(0.5f, 0), 0);
}

TEST_F(TextLayoutTest, MissingFontFallsBackToTheBuiltInFont) {
  auto block = std::unique_ptr<TTextBlock>(
      TTextBlock::Create("Hello", 400, 100, 0, "fonts/none.mvec", 16, TColor(0, 0, 0, 1)));
  ASSERT_EQ(block->GetLineCount(), 1);
  ASSERT_FALSE(block->GetLine(0).runs.empty());
  EXPECT_NE(block->GetLine(0).runs[0].font, nullptr);
  EXPECT_GT(block->GetLine(0).runs[0].endX, 10);
}

TEST_F(TextLayoutTest, CharactersMissingFromTheFontDrawFromTheFallback) {
  auto block = Make("aQb", 100);  // the square font has no capital Q
  ASSERT_EQ(block->GetLineCount(), 1);
  const auto& runs = block->GetLine(0).runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].first, 1);
  EXPECT_EQ(runs[1].last, 1);
  EXPECT_NE(runs[1].primaryFont, nullptr);
  EXPECT_EQ(runs[2].primaryFont, nullptr);
}

}  // namespace
}  // namespace text_test

namespace text_test {
namespace {

TEST_F(TextLayoutTest, BrokenFontIsLoggedAndItsCharactersTakeNoWidth) {
  work_.WriteFile("fonts/broken.mvec", "MVC4 but nothing else");
  auto block = std::unique_ptr<TTextBlock>(
      TTextBlock::Create("ab", 100, 100, 0, "::fonts/broken.mvec", 16, TColor(0, 0, 0, 1)));
  const std::string log = log_.Text();
  EXPECT_NE(log.find("Font not found: ::fonts/broken.mvec"), std::string::npos) << log;
  EXPECT_NE(log.find("ERROR: FONT missing in text when attempting to render string ab."), std::string::npos);
  ASSERT_EQ(block->GetLineCount(), 1);
  EXPECT_EQ(block->GetLine(0).runs[0].endX, 0);
}

}  // namespace
}  // namespace text_test

namespace text_test {
namespace {

// 李 is in neither the square font nor the fallback font; a tab is a control character.
TEST_F(TextLayoutTest, ACharacterNoFontHasTakesTheRoomOfABoxAndAControlTakesNone) {
  const int plain = Make("ab", 1000)->GetLine(0).runs.back().endX;
  const int letter = Make("abb", 1000)->GetLine(0).runs.back().endX - plain;
  auto boxed = Make("a李b", 1000);
  ASSERT_EQ(boxed->GetLineCount(), 1);
  ASSERT_EQ(boxed->GetLine(0).runs.size(), 1u) << "the box is drawn in the run's own font";
  const int box = boxed->GetLine(0).runs[0].endX - plain;
  EXPECT_GT(box, letter) << "a box is about as wide as a capital";
  EXPECT_LT(box, 4 * letter);
  EXPECT_NEAR(Make("a李李b", 1000)->GetLine(0).runs[0].endX - plain, 2 * box, 1);
  EXPECT_EQ(Make("a\tb", 1000)->GetLine(0).runs[0].endX, plain);
  EXPECT_EQ(Make("a\xE2\x80\x8B" "b", 1000)->GetLine(0).runs[0].endX, plain) << "a zero-width space stays invisible";
  // Boxes wrap like letters.
  EXPECT_GT(Make("李李李李李李", 30)->GetLineCount(), 1);
}

// Markup names fonts by file name: only the game's "fonts/<name>.mvec" is ever opened. The
// square font written elsewhere would give 'a' an advance of 20 units if it were read.
TEST_F(TextLayoutTest, OnlyTheGamesOwnFontsAreOpened) {
  const std::string square = SquareFontImage();
  work_.WriteFile("other/square.mvec", square);
  work_.WriteFile("fonts/sub/square.mvec", square);
  work_.WriteFile("fonts/square.ttf", square);
  work_.WriteFile("fonts/huge.mvec", square + std::string(9 * 1024 * 1024, '\0'));
  const auto advanceOfA = [](const std::string& name) {
    TVecFont* font = GetFont(str(name.c_str()));
    return font ? font->GetGlyphAdvance(font->FindGlyph('a')) : -1.0f;
  };
  EXPECT_EQ(advanceOfA("::fonts/square.mvec"), 20.0f);
  const std::string refused[] = {work_.Join("fonts/square.mvec"), "::other/square.mvec", "::fonts/../other/square.mvec",
                                 "::fonts/sub/square.mvec", "::fonts/square.ttf", "::fonts/.mvec"};
  for (const std::string& name : refused) {
    EXPECT_NE(advanceOfA(name), 20.0f) << name;
    EXPECT_NE(log_.Text().find("Font '" + name + "' is not one of the game's fonts"), std::string::npos) << name;
  }
  EXPECT_NE(advanceOfA("::fonts/huge.mvec"), 20.0f);
  EXPECT_NE(log_.Text().find("::fonts/huge.mvec holds"), std::string::npos) << log_.Text();
  // In markup too: the tag's face is refused and the text still draws in the default font.
  auto block = Make(("<font face='" + work_.Join("fonts/square.mvec") + "'>a").c_str(), 1000);
  ASSERT_EQ(block->GetLineCount(), 1);
  EXPECT_NE(block->GetLine(0).runs.back().font, GetFont(str(kFont)));
}

}  // namespace
}  // namespace text_test

namespace text_test {
namespace {

// Markup may name any number of faces. Each name the game does not have draws with the one
// fallback font, however many there are, and the names remembered stay bounded; the game's
// own fonts still resolve, by any spelling of their file and after the bound is reached.
TEST_F(TextLayoutTest, UnknownFontNamesShareTheOneFallbackFontAndTheCacheStaysBounded) {
  const std::string square = SquareFontImage();
  RegisterMemoryFile("fonts/shared_square.mvec", square.data(), static_cast<uint32_t>(square.size()));
  const auto advanceOfA = [](const char* name) {
    TVecFont* font = GetFont(str(name));
    return font ? font->GetGlyphAdvance(font->FindGlyph('a')) : -1.0f;
  };
  TVecFont* const fallback = GetFont(str("fonts/default.mvec"));
  ASSERT_NE(fallback, nullptr);
  ASSERT_EQ(advanceOfA("fonts/shared_square.mvec"), 20.0f);
  ASSERT_EQ(advanceOfA(kFont), 20.0f);
  const size_t built = FontsBuilt();

  // Names of every kind the game has no font for: not a font path, a missing game font, a
  // path outside the game's fonts; some asked for again.
  const size_t logged = log_.Messages().size();
  for (int i = 0; i < 1000; ++i) {
    const std::string n = std::to_string(i % 700);
    const std::string names[] = {"face" + n, "fonts/missing" + n + ".mvec", "::other/" + n + ".mvec"};
    for (const std::string& name : names) ASSERT_EQ(GetFont(str(name.c_str())), fallback) << name;
  }
  auto block = Make("<font face='one'>a<font face='two'>b</font><font face='fonts/three.mvec'>c", 1000);
  for (const TTextRun& run : block->GetLine(0).runs)
    if (run.last >= run.first) EXPECT_EQ(run.font, fallback) << "run from " << run.first;
  EXPECT_EQ(FontsBuilt(), built) << "no font is built for a name that falls back";
  EXPECT_LE(FontCacheSize(), kMaxRememberedFontNames);
  EXPECT_LE(log_.Messages().size(), logged + kMaxRememberedFontNames + 1) << "each name logged once at most";
  EXPECT_NE(log_.Text().find("not remembered"), std::string::npos) << "reaching the bound is said once";

  // Past the bound the game's fonts still resolve, each file read once however it is written.
  const char* spellings[] = {"fonts/shared_square.mvec", "FONTS/Shared_Square.mvec", "assets/fonts/shared_square.mvec",
                             "::fonts/square.mvec"};
  for (const char* name : spellings) EXPECT_EQ(advanceOfA(name), 20.0f) << name;
  EXPECT_EQ(GetFont(str("fonts/SHARED_square.mvec")), GetFont(str("fonts/shared_square.mvec")));
  EXPECT_EQ(FontsBuilt(), built);
  RegisterMemoryFile("fonts/shared_square.mvec", nullptr, 0);
}

}  // namespace
}  // namespace text_test
