// Sprites on the headless software display: hit tests that read the alpha drawn under a
// point back from a small render target, and a sprite tree compared with a reference picture.
// FH_UPDATE_REFERENCES=1 writes the picture instead of comparing.
#include <gtest/gtest.h>

#include "core/sprite/sprite.h"
#include "tests/backend/display/display_fixture.h"

namespace {

using display_test::TextureFromPixels;

// A 4 x 4 picture: column 0 opaque, column 1 alpha 0xF5, column 2 half, column 3 transparent.
std::vector<uint32_t> AlphaColumns() {
  const uint32_t columns[4] = {0xFFFF0000, 0xF5FF0000, 0x80FF0000, 0x00FF0000};
  std::vector<uint32_t> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels.push_back(columns[x]);
  return pixels;
}

class SpriteDisplayTest : public display_test::DisplayTest {
 protected:
  // The alpha columns scaled by 8 and centred on (100, 100): column i covers x from 84 + 8i.
  std::shared_ptr<TSprite> ColumnSprite() {
    auto sprite = TSprite::Create(0, TextureFromPixels(4, 4, true, AlphaColumns()));
    sprite->GetSpec() = TDrawSpec(TVec2{100, 100}, 1.0f, 8.0f, 0);
    return sprite;
  }
  static int ColumnX(int column) { return 84 + 8 * column + 4; }
};

TEST_F(SpriteDisplayTest, AlphaHitTestsReadThePixelUnderThePoint) {
  StartDisplay();
  auto sprite = ColumnSprite();
  const TDrawSpec screen;
  struct Probe {
    int x, y, threshold;
    bool hit;
  } const probes[] = {
      {ColumnX(0), 100, 1, true},      {ColumnX(3), 100, 1, false},   // transparent inside the bounds
      {ColumnX(3), 100, -1, true},                                     // bounds only
      {ColumnX(2), 100, 100, true},    {ColumnX(2), 100, 200, false},  // half alpha
      {ColumnX(0), 100, 240, true},    {ColumnX(1), 100, 250, false},
      {130, 100, -1, false},           {130, 100, 1, false},           // outside the bounds
      {ColumnX(0), 83, 1, false},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(p.hit, sprite->HitTest(p.x, p.y, screen, p.threshold)) << p.x << "," << p.y << " >= " << p.threshold;

  // Moved by a parent spec, the picture is tested where it is drawn.
  const TDrawSpec moved(TVec2{200, 0}, 1.0f, 1.0f, 0);
  EXPECT_TRUE(sprite->HitTest(ColumnX(0) + 200, 100, moved, 1));
  EXPECT_FALSE(sprite->HitTest(ColumnX(3) + 200, 100, moved, 1));
}

TEST_F(SpriteDisplayTest, AlphaHitTestsAreRefusedWhileAFrameIsDrawn) {
  StartDisplay();
  auto sprite = ColumnSprite();
  ASSERT_TRUE(Renderer().BeginDraw(false));
  EXPECT_FALSE(sprite->HitTest(ColumnX(0), 100, TDrawSpec(), 1));
  EXPECT_TRUE(sprite->HitTest(ColumnX(0), 100, TDrawSpec(), -1));
  Renderer().EndDraw(false);
  EXPECT_TRUE(sprite->HitTest(ColumnX(0), 100, TDrawSpec(), 1));
}

TEST_F(SpriteDisplayTest, ANewHitTargetIsMadeAfterTheLastSpriteIsGone) {
  StartDisplay();
  EXPECT_TRUE(ColumnSprite()->HitTest(ColumnX(0), 100, TDrawSpec(), 1));
  ASSERT_EQ(0, TSprite::GetLiveCount());
  auto again = ColumnSprite();
  EXPECT_TRUE(again->HitTest(ColumnX(0), 100, TDrawSpec(), 1));
  EXPECT_FALSE(again->HitTest(ColumnX(3), 100, TDrawSpec(), 1));
}

TEST_F(SpriteDisplayTest, SixteenBitDisplaysRoundHighThresholdsDown) {
  MakeDisplay(WithDesktop(platform::DisplayMode{1920, 1080, 16, 60}));
  StartDisplay();
  ASSERT_EQ(str("1"), Renderer().GetRendererOption("16bitmode"));
  auto sprite = ColumnSprite();
  // Column 1's alpha (0xF5 or what 16 bits keep of it) reaches 250 once that is taken as 240.
  EXPECT_TRUE(sprite->HitTest(ColumnX(1), 100, TDrawSpec(), 250));
  EXPECT_FALSE(sprite->HitTest(ColumnX(2), 100, TDrawSpec(), 250));
}

TEST_F(SpriteDisplayTest, ASpriteTreeDrawsInLayersWithCombinedSpecs) {
  StartDisplay();
  const auto solid = [](uint32_t color) { return std::vector<uint32_t>(16, color); };
  // A red body; a green shadow below it (layer -1); a blue badge above it at half alpha;
  // the badge's child, an arrow mirrored by its parent.
  auto body = TSprite::Create(0, TextureFromPixels(4, 4, true, solid(0xFFE03030)));
  body->GetSpec() = TDrawSpec(TVec2{24, 24}, 1.0f, 4.0f, 0);
  auto shadow = TSprite::Create(-1, TextureFromPixels(4, 4, true, solid(0xFF30A030)));
  shadow->GetSpec() = TDrawSpec(TVec2{1.5f, 1.5f}, 1.0f, 1.0f, 0);
  auto badge = TSprite::Create(1, TextureFromPixels(4, 4, true, solid(0xFF3030E0)));
  badge->GetSpec() = TDrawSpec(TVec2{2, -2}, 0.5f, 0.5f, TDrawSpec::kFlipHorizontal);
  std::vector<uint32_t> arrow(16, 0x00000000);
  for (int y = 0; y < 4; ++y) arrow[static_cast<size_t>(y) * 4] = 0xFFFFFF00;  // left column
  auto pointer = TSprite::Create(0, TextureFromPixels(4, 4, true, arrow));
  pointer->GetSpec() = TDrawSpec(TVec2{0, 8}, 1.0f, 1.0f, 0);
  body->AddChild(badge);
  body->AddChild(shadow);
  badge->AddChild(pointer);

  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 48, 48), TColor(0.1f, 0.1f, 0.1f, 1), nullptr);
  ASSERT_TRUE(Renderer().Begin2d());
  body->Draw(TDrawSpec());
  Renderer().End2d();
  Renderer().EndDraw(false);
  ExpectMatchesReference("sprite_tree", BackBufferCorner(48));
}

}  // namespace
