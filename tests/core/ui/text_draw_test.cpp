// Drawing laid-out text through the glyph rasterizer into plain pixels, link hit tests,
// the hover link and the bounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/render/glyph_rasterizer.h"
#include "platform/headless/frame_image.h"
#include "tests/core/ui/text_fixture.h"
#include "tests/support/reference_image.h"

namespace text_test {
namespace {

// Opaque black pixels the rasterizer mixes text into.
class Canvas {
 public:
  Canvas(int width, int height) : pixels_(static_cast<size_t>(width) * height, 0xFF000000u) {
    target_.pixels = pixels_.data();
    target_.width = width;
    target_.height = height;
    target_.pitch = width * 4;
  }
  TTextTarget Target() {
    TTextTarget target;
    target.pixels = &target_;
    return target;
  }
  bool Lit(int x, int y) const { return (pixels_[static_cast<size_t>(y) * target_.width + x] & 0xFFFFFFu) != 0; }
  bool AnyLit() const {
    for (uint32_t p : pixels_)
      if (p & 0xFFFFFFu) return true;
    return false;
  }
  // The box around the lit pixels: left, top, right, bottom (inclusive); right < 0 when none.
  TRect LitBox() const {
    TRect box(100000, 100000, -1, -1);
    for (int y = 0; y < target_.height; ++y)
      for (int x = 0; x < target_.width; ++x)
        if (Lit(x, y)) {
          box.left = std::min(box.left, x), box.right = std::max(box.right, x);
          box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    return box;
  }
  platform::FrameImage Image() const {
    platform::FrameImage image;
    image.width = target_.width;
    image.height = target_.height;
    image.pixels = pixels_;
    return image;
  }

 private:
  std::vector<uint32_t> pixels_;
  TGlyphTarget target_;
};

const TColor kWhite(1, 1, 1, 1);

class TextDrawTest : public TextTest {
 protected:
  void Draw(TTextBlock& block, Canvas& canvas, int clipHeight, float scale = 1.0f, int gap = 0) {
    block.DrawWith(draw_, canvas.Target(), TTextDrawView(), TVec2(0, 0), clipHeight, scale, gap, 1.0f);
  }
  TQzMiniVecDraw draw_;
};

TEST_F(TextDrawTest, ShortTextMatchesTheReferencePicture) {
  auto block = std::unique_ptr<TTextBlock>(TTextBlock::Create(
      "Ag <b>bold</b> <i>it</i> <u>un</u><br><font color='#40c0ff'>blue</font> <outline color='ff0000'>out</outline>",
      120, 40, 0, "__DEFAULT", 14, TColor(1, 0.8f, 0.2f, 1)));
  Canvas canvas(120, 40);
  Draw(*block, canvas, 40);
  test_support::ExpectMatchesReferenceImage(std::string(FH_TEST_DATA_DIR) + "/reference", "text_short",
                                            canvas.Image());
}

TEST_F(TextDrawTest, ScalesOfZeroOrLessDrawNothing) {
  auto block = Make("abc", 100, 100, 0, kWhite);
  for (float scale : {-1.0f, 0.0f}) {
    Canvas canvas(32, 32);
    Draw(*block, canvas, 32, scale);
    EXPECT_FALSE(canvas.AnyLit()) << scale;
  }
  Canvas drawn(32, 32);
  Draw(*block, drawn, 32);
  EXPECT_TRUE(drawn.AnyLit());
}

// A scale that is infinite, not a number or far past any screen (a broken animation, an
// effect script's 1e30) draws nothing, also where a far tab, centring and a turn multiply
// it; the sanitizer build checks that nothing on the way is undefined.
TEST_F(TextDrawTest, InfiniteOrAbsurdScalesDrawNothing) {
  auto plain = Make("abc", 100, 100, 0, kWhite);
  auto far = Make("<center>a<tab pos='1000000'>b</center>", 100, 100, 0, kWhite);
  far->SetRotation(45, 50, 50);
  for (TTextBlock* block : {plain.get(), far.get()}) {
    for (float scale : {INFINITY, NAN, 3e38f, 1e6f}) {
      Canvas canvas(32, 32);
      Draw(*block, canvas, 32, scale);
      EXPECT_FALSE(canvas.AnyLit()) << block->GetText().c_str() << " at " << scale;
    }
  }
  Canvas large(200, 200);
  Draw(*plain, large, 200, 4.0f);
  EXPECT_TRUE(large.AnyLit()) << "a large but sane scale still draws";
  Draw(*far, large, 200, kMaxTextScale);  // the largest scale drawn stays defined with the far tab
}

// In the square font at size 25 a glyph covers rows 8 to 19 of its 25-pixel line and
// columns 2 to 5 of the first character.
TEST_F(TextDrawTest, TheCursorBarSpansTheLineAndUnderlinesLieBelowTheGlyphs) {
  auto plain = Make("ab", 100, 100, 0, kWhite);
  auto cursor = Make("a<cursor>b", 100, 100, 0, kWhite);
  auto underlined = Make("<u>ab</u>", 100, 100, 0, kWhite);
  Canvas a(32, 32), c(32, 32), u(32, 32);
  Draw(*plain, a, 32);
  Draw(*cursor, c, 32);
  Draw(*underlined, u, 32);
  // Glyphs cover rows 8 to 19 (edges blend into row 7); the bar reaches above them, the
  // underline below them and under the whole run.
  const TRect glyphs = a.LitBox();
  EXPECT_LT(c.LitBox().top, glyphs.top);
  EXPECT_GT(u.LitBox().bottom, glyphs.bottom);
  EXPECT_EQ(u.LitBox().top, glyphs.top);
  EXPECT_LE(u.LitBox().left, glyphs.left);
}

TEST_F(TextDrawTest, RotatedTextTurnsAboutItsOrigin) {
  auto block = Make("abcd", 100, 100, 0, kWhite);
  Canvas straight(120, 120), turned(120, 120);
  block->DrawWith(draw_, straight.Target(), TTextDrawView(), TVec2(60, 60), 100, 1.0f, 0, 1.0f);
  block->SetRotation(90, 0, 0);
  block->DrawWith(draw_, turned.Target(), TTextDrawView(), TVec2(60, 60), 100, 1.0f, 0, 1.0f);
  const TRect s = straight.LitBox(), t = turned.LitBox();
  ASSERT_GE(t.right, 0) << "the turned text is drawn";
  EXPECT_GT(s.right - s.left, s.bottom - s.top);
  EXPECT_GT(t.bottom - t.top, t.right - t.left) << "a quarter turn stands the line up";
  EXPECT_NEAR(t.bottom - t.top, s.right - s.left, 2);
}

TEST_F(TextDrawTest, ScaledDrawingGrowsTheTextWithTheScaleAndTheViewScale) {
  struct Case {
    bool scaledMode;
    float scale;
    bool viewScaled;
  } const cases[] = {{false, 2.0f, false}, {true, 2.0f, false}, {true, 1.0f, true}, {false, 1.0f, true}};
  auto block = Make("ab", 100, 100, 0, kWhite);
  Canvas one(64, 64);
  Draw(*block, one, 64);
  const TRect base = one.LitBox();
  for (const Case& c : cases) {
    block->SetScaledDrawing(c.scaledMode);
    TTextDrawView view;
    view.scaled = c.viewScaled;
    view.viewScale = 2.0f;
    Canvas canvas(64, 64);
    block->DrawWith(draw_, canvas.Target(), view, TVec2(0, 0), 64, c.scale, 0, 1.0f);
    const TRect box = canvas.LitBox();
    // The view scale applies only to the screen; these plain pixels are drawn as they are.
    const float grown = c.scale;
    EXPECT_NEAR(box.right - box.left + 1, (base.right - base.left + 1) * grown, 2) << c.scaledMode << c.scale;
    EXPECT_NEAR(box.bottom - box.top + 1, (base.bottom - base.top + 1) * grown, 2) << c.scaledMode << c.scale;
  }
  block->SetScaledDrawing(true);
  Canvas same(64, 64);
  Draw(*block, same, 64);
  EXPECT_EQ(same.LitBox(), base) << "at scale 1 both modes draw alike";
}

TEST_F(TextDrawTest, LinesPastTheClipHeightAreSkipped) {
  auto block = Make("a<br>b<br>c", 100, 100, 0, kWhite);
  Canvas clipped(16, 80), whole(16, 80);
  Draw(*block, clipped, 60);
  Draw(*block, whole, 100);
  EXPECT_TRUE(clipped.Lit(3, 12));
  EXPECT_TRUE(clipped.Lit(3, 37));
  EXPECT_FALSE(clipped.Lit(3, 62)) << "the third line ends below the clip height";
  EXPECT_TRUE(whole.Lit(3, 62));
}

TEST_F(TextDrawTest, ScrollingStartsAtTheVisibleLineMovedUpByItsFraction) {
  auto block = Make("a<br>b<br>c", 100, 100, 0, kWhite);
  block->SetFirstVisibleLine(1.5f);
  Canvas canvas(16, 64);
  Draw(*block, canvas, 64);
  // Line 1 is drawn first, 12.5 pixels up: its glyph covers rows -4 to 7; line 2 follows.
  EXPECT_TRUE(canvas.Lit(3, 0));
  EXPECT_TRUE(canvas.Lit(3, 6));
  for (int y = 8; y < 20; ++y) EXPECT_FALSE(canvas.Lit(3, y)) << y;
  EXPECT_TRUE(canvas.Lit(3, 25));
}

TEST_F(TextDrawTest, HoveredLinkDrawsInItsLinkColour) {
  auto block = Make("a<a id='x' color='00ff00'>b</a>", 100, 40);
  // Text colour black on black shows nothing; the hovered link shows green.
  Canvas plain(16, 40), hovered(16, 40);
  Draw(*block, plain, 40);
  EXPECT_FALSE(plain.AnyLit());
  ASSERT_TRUE(block->SetHoverPoint(TVec2(7, 10), 0));
  EXPECT_EQ(block->GetHoverLink(), "x");
  Draw(*block, hovered, 40);
  EXPECT_FALSE(hovered.Lit(3, 12)) << "the a is outside the link";
  EXPECT_TRUE(hovered.Lit(7, 12));
}

// Line 0 of "ab <a id='go'>cd</a>": origin 0, fraction 1.5; runs "ab " (0 to 13 px) and
// "cd" (13 to 21 px); lines are 25 pixels high.
TEST_F(TextDrawTest, LinkHitAreas) {
  auto block = Make("ab <a id='go'>cd</a><br>e", 1000);
  struct Case {
    float x, y;
    int gap;
    const char* link;
  };
  const Case cases[] = {
      {15, 5, 0, "go"},  {5, 5, 0, ""},   {14.5f, 24, 0, "go"}, {14.4f, 24, 0, ""},  // run edges at 13 + 1.5
      {15, -1, 0, ""},   {15, -1, 2, "go"},                                         // the gap above belongs to the line
      {15, 60, 0, ""},   {30, 5, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(block->LinkAt(TVec2(c.x, c.y), c.gap).c_str()), c.link) << c.x << "," << c.y;
}

// A tab stop or size from hostile markup puts runs at int's far end: hit tests, drawing and
// bounds stay defined (the sanitizer build checks) and find nothing out there.
TEST_F(TextDrawTest, RunsAtTheFarEndOfIntStayDefined) {
  for (const char* text : {"<tab pos='2147483647'>ab <a id='go'>cd</a>",
                           "<outline size='3112233444'>W</outline> <a id='go'>x</a>",
                           "<right><outline size='-3112233444'>W</outline> <a id='go'>x</a></right>"}) {
    auto block = Make(text, 80);
    EXPECT_EQ(std::string(block->LinkAt(TVec2(15, 5), 0).c_str()), "") << text;
    Canvas canvas(64, 32);
    Draw(*block, canvas, 30);
    TRect bounds;
    block->GetBounds(bounds, 1.0f);
    EXPECT_LE(bounds.left, bounds.right) << text;
  }
}

TEST_F(TextDrawTest, HoverPointReportsOnlyChanges) {
  auto block = Make("ab <a id='go'>cd</a>", 1000);
  EXPECT_FALSE(block->SetHoverPoint(std::nullopt, 0)) << "no link was set";
  EXPECT_FALSE(block->SetHoverPoint(TVec2(5, 5), 0));
  EXPECT_TRUE(block->SetHoverPoint(TVec2(15, 5), 0));
  EXPECT_FALSE(block->SetHoverPoint(TVec2(16, 6), 0));
  EXPECT_TRUE(block->SetHoverPoint(std::nullopt, 0));
  EXPECT_EQ(block->GetHoverLink(), "");
}

TEST_F(TextDrawTest, BoundsOfTheVisibleLines) {
  auto block = Make("ab cd<br>abcdef", 1000, 100, TTextBlock::kCenterY);
  TRect bounds;
  block->GetBounds(bounds, 1.0f);
  EXPECT_EQ(bounds.left, 1);             // origin 0 + start 0 + fraction 1.5
  EXPECT_EQ(bounds.right, 26);           // the wider line ends at 25 px + 1.5
  EXPECT_EQ(bounds.top, 50 - 25);        // anchored at the middle of the box
  EXPECT_EQ(bounds.bottom, 50 + 25);
  block->GetBounds(bounds, 2.0f);
  EXPECT_EQ(bounds.right, 53);
  EXPECT_EQ(bounds.top, 0);
  EXPECT_EQ(bounds.bottom, 100);

  auto empty = Make("", 100);
  empty->GetBounds(bounds, 1.0f);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.right, 0);
}

}  // namespace
}  // namespace text_test

namespace text_test {
namespace {

// A character no font has draws as a hollow box in the text's colour: lit edges around an
// unlit middle, standing on the baseline like the letters beside it.
TEST_F(TextDrawTest, ACharacterNoFontHasDrawsAHollowBox) {
  auto letter = Make("a", 100, 100, 0, kWhite);
  auto boxed = Make("李", 100, 100, 0, kWhite);
  auto control = Make("\t", 100, 100, 0, kWhite);
  Canvas a(40, 32), b(40, 32), c(40, 32);
  Draw(*letter, a, 32);
  Draw(*boxed, b, 32);
  Draw(*control, c, 32);
  EXPECT_FALSE(c.AnyLit()) << "a control character draws nothing";
  const TRect box = b.LitBox();
  ASSERT_GE(box.right, 0) << "the box is drawn";
  EXPECT_GE(box.right - box.left, 6);
  EXPECT_GE(box.bottom - box.top, 8);
  EXPECT_FALSE(b.Lit((box.left + box.right) / 2, (box.top + box.bottom) / 2)) << "hollow";
  EXPECT_TRUE(b.Lit(box.left, (box.top + box.bottom) / 2));
  EXPECT_TRUE(b.Lit((box.left + box.right) / 2, box.top));
  EXPECT_NEAR(box.bottom, a.LitBox().bottom, 1) << "on the baseline";
}

}  // namespace
}  // namespace text_test
