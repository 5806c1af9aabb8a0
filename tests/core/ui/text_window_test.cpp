// Text windows: reading their spec tables (labels, fonts, sizes), links that press buttons,
// hover with mouse capture, scrolling and redraw requests.
#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/ui/button.h"
#include "core/ui/text_window.h"
#include "tests/core/io/spreadsheet_fixture.h"
#include "tests/core/ui/widget_fixture.h"

namespace widget_test {
namespace {

constexpr const char* kSquare = "font = { '::fonts/square.mvec', 25, { 0, 0, 0, 1 } }";

class TextWindowTest : public WidgetTest {
 protected:
  void TearDown() override {
    SetLabelLookup(false);
    WidgetTest::TearDown();
  }
  TText* MakeText(const std::string& keys) { return Make<TText>("{ w = 200, h = 100, " + keys + " }"); }
  bool Logged(const std::string& fragment) const { return DisplayTest::Logged(fragment); }
};

TEST_F(TextWindowTest, LabelsAreLookedUpOnlyWhenAskedAndOnlyWhenTheyAreWords) {
  const std::string strings = test_support::MakeSpreadsheet({{"hello", "Welcome"}});
  platform_->GetStringTable()->LoadFromMemory(strings.data(), strings.size());
  struct Case {
    bool lookup;
    const char* label;
    const char* shown;
  } const cases[] = {
      {true, "#42", "42"},        {false, "#42", "#42"},  {true, "3.50", "3.50"},
      {true, "hello", "Welcome"}, {false, "hello", "hello"}, {true, "", ""},
  };
  for (const Case& c : cases) {
    SetLabelLookup(c.lookup);
    TText* text = MakeText(std::string("label = '") + c.label + "'");
    EXPECT_EQ(text->GetText(), str(c.shown)) << c.label << (c.lookup ? " looked up" : "");
  }
}

TEST_F(TextWindowTest, TheFontTableGivesFaceSizeAndColourWithDefaultsForWhatItLacks) {
  struct Case {
    const char* keys;
    const char* face;
    int lineHeight;  // the square font's lines are as high as its size
  } const cases[] = {
      {"label = 'a'", "__DEFAULT", -1},
      {"label = 'a', font = { '::fonts/square.mvec' }", "::fonts/square.mvec", 16},
      {"label = 'a', font = { '::fonts/square.mvec', 0 }", "::fonts/square.mvec", 12},
      {"label = 'a', font = { '::fonts/square.mvec', -5 }", "::fonts/square.mvec", 16},
      {"label = 'a', font = { '::fonts/square.mvec', 1e12 }", "::fonts/square.mvec", 1000},
  };
  for (const Case& c : cases) {
    TText* text = MakeText(c.keys);
    ASSERT_NE(text->GetBlock(), nullptr) << c.keys;
    EXPECT_EQ(text->GetBlock()->GetFontName(), str(c.face)) << c.keys;
    if (c.lineHeight > 0) {
      EXPECT_EQ(text->GetBlock()->GetLine(0).height, c.lineHeight) << c.keys;
    }
  }
  EXPECT_TRUE(Logged("asks for font size -5"));
}

TEST_F(TextWindowTest, AWindowWithoutSizeLogsAndIgnoresText) {
  TText* text = Make<TText>("{ name = 'empty', label = 'hi' }");
  EXPECT_TRUE(Logged("ERROR: Attempting to create text window of size(0,0): named 'empty', label 'hi'"));
  EXPECT_EQ(text->GetBlock(), nullptr);
  text->SetText(str("more"));
  EXPECT_EQ(text->GetText(), str(""));
  text->SetScroll(1.0f, 0);
  EXPECT_FALSE(text->OnMouseDown(TWindowPoint{1, 1}));
  TRect bounds;
  EXPECT_FALSE(text->GetTextBounds(bounds));
}

TEST_F(TextWindowTest, TheRotationOriginIsALayoutCodeAgainstTheWindowsSides) {
  struct Case {
    const char* keys;
    int x, y;
  } const cases[] = {
      {"rotationOriginX = 30, rotationOriginY = 40", 30, 40},
      {"rotationOriginX = 80000, rotationOriginY = 80010", 100, 60},  // centre, and 10 below it
      {"rotationOriginX = 160000, rotationOriginY = 159990", 200, 90},  // far edges
      {"rotationOriginX = -20, rotationOriginY = -1", 180, 99},         // back from the far edge
      {"rotationOriginX = 80000, rotationAlign = 5", 100, 0},           // a point has no size to shift
      {"rotationOriginX = 160000, rotationOriginY = 20, rotationAlign = 10", 200, 20},
      // Align bits make a negative code a plain offset before the near edge, axis by axis.
      {"rotationOriginX = -20, rotationOriginY = -10, rotationAlign = 1", -20, 90},
      {"rotationOriginX = -20, rotationOriginY = -10, rotationAlign = 2", -20, 90},
      {"rotationOriginX = -20, rotationOriginY = -10, rotationAlign = 4", 180, -10},
      {"rotationOriginX = -20, rotationOriginY = -10, rotationAlign = 8", 180, -10},
      {"rotationOriginX = -20, rotationOriginY = -10, rotationAlign = 15", -20, -10},
  };
  for (const Case& c : cases) {
    TText* text = MakeText(std::string(kSquare) + ", label = 'x', rotation = 90, " + c.keys);
    ASSERT_NE(text->GetBlock(), nullptr);
    EXPECT_EQ(text->GetBlock()->GetRotationX(), c.x) << c.keys;
    EXPECT_EQ(text->GetBlock()->GetRotationY(), c.y) << c.keys;
    EXPECT_NEAR(text->GetBlock()->GetRotationSine(), 1.0f, 1e-5f) << c.keys;
  }
  TText* level = MakeText(std::string(kSquare) + ", label = 'x', rotationOriginX = 50");
  EXPECT_EQ(level->GetBlock()->GetRotationX(), 0) << "without a rotation the origin is not set";
}

TEST_F(TextWindowTest, SettingTheSameTextLaysOutOnceAndAsksForNoRedraw) {
  TText* text = MakeText(std::string(kSquare) + ", label = 'ab'");
  const int layouts = text->GetBlock()->GetLayoutCount();
  Advance(20);  // a frame takes the pending redraw
  ASSERT_FALSE(manager_->IsRedrawRequested());
  text->SetText(str("ab"));
  EXPECT_EQ(text->GetBlock()->GetLayoutCount(), layouts);
  EXPECT_FALSE(manager_->IsRedrawRequested());
  text->SetText(str("cd"));
  EXPECT_EQ(text->GetBlock()->GetLayoutCount(), layouts + 1);
  EXPECT_TRUE(manager_->IsRedrawRequested());
}

TEST_F(TextWindowTest, ScrollingMovesTheFirstVisibleLineWithinTheScrollRange) {
  TText* fits = MakeText(std::string(kSquare) + ", label = 'ab'");
  fits->SetScroll(1.0f, 0);
  EXPECT_FLOAT_EQ(fits->GetBlock()->GetFirstVisibleLine(), 0.5f);
  fits->SetScroll(NAN, 0);
  EXPECT_FLOAT_EQ(fits->GetBlock()->GetFirstVisibleLine(), 0.5f) << "NaN is ignored";

  // Six lines of 25 in a box of 100: the last four fit, so the range is 2 lines.
  TText* tall = MakeText(std::string(kSquare) + ", label = 'a<br>b<br>c<br>d<br>e<br>f'");
  tall->SetScroll(1.0f, 0);
  EXPECT_FLOAT_EQ(tall->GetBlock()->GetFirstVisibleLine(), 2.5f);
  tall->SetScroll(0.0f, 0);
  EXPECT_FLOAT_EQ(tall->GetBlock()->GetFirstVisibleLine(), 0.0f);
}

// "ab <a id='go'>cd</a>" in the square font: the link covers x 14.5 to 21, y 0 to 25.
class TextLinkTest : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    text_ = Make<TText>(std::string("{ x = 100, y = 100, w = 200, h = 50, ") + kSquare +
                        ", label = \"ab <a id='go'>cd</a> <a id='nowhere'>e</a> <a id='plain'>f</a>\" }");
    plain_ = Make<TText>("{ name = 'plain', x = 0, y = 500, w = 10, h = 10 }");
    button_ = Make<TButton>("{ name = 'go', x = 700, y = 0, w = 10, h = 10 }");
    TakeMessages();
  }
  TText* text_ = nullptr;
  TText* plain_ = nullptr;
  TButton* button_ = nullptr;
};

TEST_F(TextLinkTest, ClickingALinkPressesTheButtonItNames) {
  Click(118, 110);
  EXPECT_EQ(TakeMessages(), (Log{"3:go"}));
  EXPECT_EQ(text_->GetArmedLink(), str(""));
}

TEST_F(TextLinkTest, ReleasingOffTheArmedLinkFiresNothing) {
  Send(kEventLeftDown, 118, 110);
  EXPECT_EQ(text_->GetArmedLink(), str("go"));
  Send(kEventMouseMove, 105, 110);
  Send(kEventLeftUp, 105, 110);
  EXPECT_EQ(TakeMessages(), Log{});
  EXPECT_EQ(text_->GetArmedLink(), str(""));
  EXPECT_FALSE(text_->OnMouseUp(TWindowPoint{18, 10})) << "nothing armed";
}

TEST_F(TextLinkTest, LinksToMissingWindowsAndToWindowsThatAreNoButtonsAreLogged) {
  // "ab cd e f": e covers x 27 to 31, f 35 to 39 (each run starts with its first-glyph offset).
  Click(100 + 28, 110);
  EXPECT_TRUE(Logged("ERROR: Command window nowhere not found"));
  Click(100 + 36, 110);
  EXPECT_TRUE(Logged("ERROR: Command window plain not a derived class of TButton"));
  EXPECT_EQ(TakeMessages(), Log{});
}

TEST_F(TextLinkTest, HoveringALinkHoldsTheMouseUntilThePointerLeaves) {
  Send(kEventMouseMove, 118, 110);
  EXPECT_EQ(text_->GetBlock()->GetHoverLink(), str("go"));
  EXPECT_TRUE(manager_->HoldsMouse(text_));
  Send(kEventMouseMove, 400, 400);
  EXPECT_EQ(text_->GetBlock()->GetHoverLink(), str(""));
  EXPECT_FALSE(manager_->HoldsMouse(text_));
}

}  // namespace
}  // namespace widget_test
