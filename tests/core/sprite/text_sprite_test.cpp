// Text sprites: the anchor from the alignment, bounds that leave the text out, and text that
// follows the sprite tree's scale and rotation on the software display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/sprite/text_sprite.h"
#include "core/ui/text_block.h"
#include "tests/backend/display/display_fixture.h"
#include "tests/core/ui/text_fixture.h"

namespace {

// The box around every pixel brighter than the background.
struct LitBox {
  int left = 100000, top = 100000, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool Empty() const { return right < 0; }
};

class TextSpriteTest : public display_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    work_.WriteFile("fonts/square.mvec", text_test::SquareFontImage());
  }

  // Draws the sprite under a parent with the given transform and measures what lit up.
  LitBox DrawUnder(const std::shared_ptr<TTextSprite>& sprite, float scale, float radians) {
    auto parent = TSprite::Create(0);
    parent->GetSpec() = TDrawSpec(TVec2{400, 300}, 1.0f, 1.0f, 0);
    parent->GetSpec().transform.Rotate(radians);
    parent->GetSpec().transform.Scale(scale);
    parent->AddChild(sprite);
    EXPECT_TRUE(Renderer().BeginDraw(false));
    Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
    EXPECT_TRUE(Renderer().Begin2d());
    parent->Draw(TDrawSpec());
    Renderer().End2d();
    Renderer().EndDraw(false);
    parent->RemoveChild(sprite);
    const platform::FrameImage frame = BackBuffer();
    LitBox box;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if ((frame.At(x, y) & 0xFFFFFFu) != 0) {
          box.left = std::min(box.left, x), box.right = std::max(box.right, x);
          box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    return box;
  }
  // Draws the sprite at (400, 300) on a white ground and counts the pixels darker than mid-grey.
  int DarkPixelsOnWhite(const std::shared_ptr<TTextSprite>& sprite) {
    sprite->GetSpec() = TDrawSpec(TVec2{400, 300}, 1.0f, 1.0f, 0);
    EXPECT_TRUE(Renderer().BeginDraw(false));
    Renderer().FillRect(TRect(0, 0, 800, 600), TColor(1, 1, 1, 1), nullptr);
    EXPECT_TRUE(Renderer().Begin2d());
    sprite->Draw(TDrawSpec());
    Renderer().End2d();
    Renderer().EndDraw(false);
    const platform::FrameImage frame = BackBuffer();
    int dark = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (((frame.At(x, y) >> 8) & 0xFF) < 128) ++dark;
    return dark;
  }
  std::shared_ptr<TTextSprite> WhiteText(int flags) {
    auto sprite = TTextSprite::Create(200, 50, flags, str(text_test::kFont), 25, TColor(1, 1, 1, 1), 0);
    sprite->SetText(str("abcd"));
    return sprite;
  }
};

TEST_F(TextSpriteTest, TheAlignmentPicksThePointOfTheBoxAtTheSpritesPosition) {
  struct Case {
    int flags;
    float x, y;
  } const cases[] = {{0, 0, 0}, {TTextBlock::kCenterX | TTextBlock::kCenterY, 100, 25},
                     {TTextBlock::kAlignRight | TTextBlock::kAlignBottom, 200, 50}, {TTextBlock::kCenterX, 100, 0}};
  for (const Case& c : cases) {
    auto sprite = TTextSprite::Create(200, 50, c.flags, str(""), 10, TColor(0, 0, 0, 1), 1);
    EXPECT_EQ(sprite->GetOrigin().x, c.x) << c.flags;
    EXPECT_EQ(sprite->GetOrigin().y, c.y) << c.flags;
    EXPECT_EQ(sprite->GetAlignment(), c.flags);
    EXPECT_EQ(sprite->GetLayer(), 1);
    EXPECT_EQ(sprite->GetBlock()->GetFontName(), str("__DEFAULT"));
    EXPECT_TRUE(sprite->GetBlock()->IsScaledDrawing());
  }
  auto sprite = TTextSprite::Create(200, 50, TTextBlock::kCenterX, str(""), 10, TColor(0, 0, 0, 1), 0);
  sprite->SetBoxSize(100, 20);
  EXPECT_EQ(sprite->GetOrigin().x, 50);
}

TEST_F(TextSpriteTest, TextAloneIsNeitherMeasuredNorHit) {
  auto sprite = WhiteText(0);
  const TRect rect = sprite->GetRect(TDrawSpec());
  EXPECT_GT(rect.left, rect.right) << "the empty rectangle";
  EXPECT_FALSE(sprite->HitTest(5, 5, TDrawSpec(), -1));
  EXPECT_FALSE(sprite->HitTest(5, 5, TDrawSpec(), 1));
}

TEST_F(TextSpriteTest, TheTextFollowsTheParentsScaleAndRotation) {
  StartDisplay();
  auto sprite = WhiteText(0);
  const LitBox plain = DrawUnder(sprite, 1.0f, 0.0f);
  ASSERT_FALSE(plain.Empty());
  EXPECT_NEAR(plain.left, 400, 3);
  EXPECT_GT(plain.Width(), plain.Height());

  const LitBox doubled = DrawUnder(sprite, 2.0f, 0.0f);
  EXPECT_NEAR(doubled.Width(), 2 * plain.Width(), 3);
  EXPECT_NEAR(doubled.Height(), 2 * plain.Height(), 3);

  const LitBox turned = DrawUnder(sprite, 1.0f, 3.14159265f / 2);
  EXPECT_GT(turned.Height(), turned.Width()) << "a quarter turn stands the line up";
  EXPECT_NEAR(turned.Height(), plain.Width(), 3);

  // A centred text keeps its centre on the sprite's position at every scale and turn.
  auto centred = WhiteText(TTextBlock::kCenterX | TTextBlock::kCenterY);
  for (const float scale : {1.0f, 2.0f, 0.5f}) {
    for (const float radians : {0.0f, 3.14159265f / 2}) {
      const LitBox box = DrawUnder(centred, scale, radians);
      ASSERT_FALSE(box.Empty()) << scale;
      EXPECT_NEAR((box.left + box.right) / 2.0, 400, 4) << scale << " " << radians;
      EXPECT_NEAR((box.top + box.bottom) / 2.0, 300, 4) << scale << " " << radians;
    }
  }

  EXPECT_TRUE(DrawUnder(sprite, 0.0f, 0.0f).Empty()) << "scale 0 draws nothing";
  EXPECT_TRUE(DrawUnder(sprite, NAN, 0.0f).Empty()) << "a broken transform draws nothing";
  sprite->SetVisible(false);
  EXPECT_TRUE(DrawUnder(sprite, 1.0f, 0.0f).Empty());
}

TEST_F(TextSpriteTest, AbsurdSizesFromTheGameDrawWithoutHarm) {
  StartDisplay();
  struct Case {
    int fontSize, boxWidth, boxHeight;
  } const cases[] = {{0, 200, 50}, {-8, 200, 50}, {1 << 30, 200, 50}, {25, -40, -40}, {25, 0, 0}, {25, 1 << 30, 1 << 30}};
  for (const Case& c : cases) {
    auto sprite = WhiteText(TTextBlock::kCenterX | TTextBlock::kAlignBottom);
    sprite->SetFontSize(c.fontSize);
    sprite->SetBoxSize(c.boxWidth, c.boxHeight);
    const str text("<font size='99999'>ab\ncd</font><center><center>x");
    sprite->SetText(text);
    (void)DrawUnder(sprite, 3.0f, 1.0f);
    EXPECT_EQ(sprite->GetText(), text) << c.fontSize << " " << c.boxWidth;
  }
}

// White text on a white ground shows only by its outline: the sprite's own outline rims every
// character without any markup in the text, and a size of 0 (or no number) takes it away.
TEST_F(TextSpriteTest, ABaseOutlineRimsTheTextWithoutMarkup) {
  StartDisplay();
  auto sprite = WhiteText(0);
  EXPECT_EQ(DarkPixelsOnWhite(sprite), 0) << "white on white, no outline";

  sprite->SetOutline(2.0f, TColor(0, 0, 0, 1));
  const int rimmed = DarkPixelsOnWhite(sprite);
  EXPECT_GT(rimmed, 40);
  EXPECT_EQ(sprite->GetText(), str("abcd")) << "the text stays as it was set";

  sprite->SetText(str("abcd<outline size='4' color='000000'>e</outline>f"));
  EXPECT_GT(DarkPixelsOnWhite(sprite), rimmed) << "markup outlines its own characters; the rest keep the base one";

  sprite->SetText(str("abcd"));
  sprite->SetOutline(0.0f, TColor(0, 0, 0, 1));
  EXPECT_EQ(DarkPixelsOnWhite(sprite), 0);
  sprite->SetOutline(NAN, TColor(0, 0, 0, 1));
  EXPECT_EQ(DarkPixelsOnWhite(sprite), 0) << "no number draws no outline";
}

}  // namespace
