// Text sprites and moving particles: box sizes of floating texts, steps with carried
// fractions, arriving and bouncing, and where a text is measured versus where it is drawn.
#include <cmath>

#include "core/render/glyph_rasterizer.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/sprite/game_sprite_fixture.h"

namespace game_sprite_test {
namespace {

using TextAndParticleTest = GameSpriteTest;

TEST_F(TextAndParticleTest, FloatingTextBoxesGrowByLinesWithTheTextsByteLength) {
  struct Case {
    const char* text;
    int height;
  } const cases[] = {{"12345", 23}, {"123456", 46}, {"12345678901234567890", 46},
                     {"123456789012345678901", 69}, {"\xC3\xA9\xC3\xA9\xC3\xA9", 46}};
  for (const Case& c : cases) {
    auto particle = TMovingParticle::Create(0);
    particle->SetFloatingText(c.text, 0, 0, 2, 18, 800, TColor(1, 1, 1, 1), 1);
    ASSERT_NE(particle->GetText(), nullptr);
    EXPECT_EQ(particle->GetText()->GetTextRect(), TRect(0, 0, 800, c.height)) << c.text;
    EXPECT_EQ(particle->GetText()->GetDefaultAnchor(), kAnchorCentre);
    EXPECT_EQ(particle->GetText()->GetString(), str(c.text));
  }
}

TEST_F(TextAndParticleTest, StepsCarryTheFractionAndStopOnTheTarget) {
  auto particle = TMovingParticle::Create(0);
  particle->SetFloatingText("+10", 100, -100, 2.5f, 18, 800, TColor(1, 1, 1, 1), 1);
  particle->SetPositionInt(0, 0);
  std::vector<int> moved;
  int x = 0;
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(particle->Step(20));
    moved.push_back(particle->GetPosition().x - x);
    x = particle->GetPosition().x;
    EXPECT_EQ(particle->GetPosition().y, -x);  // both axes move by the full speed
  }
  EXPECT_EQ(moved, (std::vector<int>{2, 3, 2, 3, 2, 3}));

  auto icon = TMovingParticle::Create(0);
  icon->SetImage(AddPicture("coin", 8, 8).c_str(), 53, 40, TMovingParticle::kDefaultSpeed);
  icon->SetPositionInt(50, 50);
  EXPECT_FALSE(icon->Step(20));  // three pixels away in x, ten in y: both land
  EXPECT_EQ(icon->GetPosition(), (TGamePoint{53, 40}));
  EXPECT_FALSE(icon->Step(20));  // finished particles stay finished

  auto bare = TMovingParticle::Create(0);
  bare->SetImage("pics/missing.png", 30, 0, 10);
  EXPECT_EQ(LogLinesWith("pics/missing.png"), 1);
  bare->SetPositionInt(0, 0);
  EXPECT_TRUE(bare->Step(20));
  EXPECT_EQ(bare->GetPosition(), (TGamePoint{10, 0}));
}

TEST_F(TextAndParticleTest, AnySpeedStopsOnTheTargetAndNeverWrapsThePosition) {
  struct Case {
    float speed;
    TGamePoint after;
    bool going;
  } const cases[] = {
      {1e10f, {100, -100}, false},   // far more than the screen: lands at once
      {3e38f, {100, -100}, false},   // the largest floats
      {-1e10f, {-(1 << 24), 1 << 24}, true},  // away from the target, to the edge of the world
  };
  for (const Case& c : cases) {
    auto particle = TMovingParticle::Create(0);
    particle->SetFloatingText("+1", 100, -100, c.speed, 18, 800, TColor(1, 1, 1, 1), 1);
    particle->SetPositionInt(0, 0);
    EXPECT_EQ(particle->Step(20), c.going) << c.speed;
    EXPECT_EQ(particle->GetPosition(), c.after) << c.speed;
  }
}

TEST_F(TextAndParticleTest, ABounceGoesBackAndForthUntilItsTimeIsSpent) {
  auto particle = TMovingParticle::Create(0);
  particle->SetFloatingText("+5", 400, 100, 50, 18, 800, TColor(1, 1, 1, 1), 1);
  particle->StartBounce(400, 200, 100);
  EXPECT_EQ(particle->GetPosition(), (TGamePoint{400, 200}));
  std::vector<int> ys;
  bool going = true;
  for (int i = 0; i < 8 && going; ++i) {
    going = particle->Step(20);
    ys.push_back(particle->GetPosition().y);
  }
  // 150, 100 (turns), 150, 200 (turns), 150: 100 ms spent, then done after one more move.
  EXPECT_EQ(ys, (std::vector<int>{150, 100, 150, 200, 150, 100}));
  EXPECT_FALSE(going);

  auto instant = TMovingParticle::Create(0);
  instant->SetFloatingText("x", 0, 0, 5, 18, 800, TColor(1, 1, 1, 1), 1);
  instant->StartBounce(0, 20, 0);
  EXPECT_FALSE(instant->Step(20));
  EXPECT_EQ(instant->GetPosition(), (TGamePoint{0, 15}));
}

TEST_F(TextAndParticleTest, TheTextRectIgnoresTheAnchorWhileDrawingAppliesIt) {
  auto text = KRTTextSprite::Create(0);
  EXPECT_EQ(text->GetString(), str(""));
  text->SetString("ignored");
  EXPECT_EQ(text->GetString(), str(""));

  text->SetText("Hello", 800, 23, 1, str("fonts/none.mvec"), 18, TColor(1, 1, 1, 1));
  text->SetDefaultAnchor(kAnchorCentre);
  text->SetPosition(400, 300, kAnchorTopLeft);
  EXPECT_EQ(text->GetTextRect(), TRect(400, 300, 1200, 323));
  text->Draw(TDrawSpec());
  EXPECT_EQ(text->GetDrawnRect(), TRect(0, 289, 800, 312));

  struct Case {
    int anchor;
    TRect drawn;
  } const shifts[] = {{0, TRect(400, 300, 1200, 323)}, {1, TRect(-400, 300, 400, 323)},
                      {3, TRect(-400, 277, 400, 300)},  {5, TRect(-400, 289, 400, 312)},
                      {7, TRect(0, 277, 800, 300)},     {9, TRect(400, 300, 1200, 323)}};
  for (const auto& shift : shifts) {
    text->SetDefaultAnchor(shift.anchor);
    text->Draw(TDrawSpec());
    EXPECT_EQ(text->GetDrawnRect(), shift.drawn) << shift.anchor;
  }
  text->SetString("World");
  EXPECT_EQ(text->GetString(), str("World"));

  // Hidden: nothing is drawn, so the drawn rectangle stays.
  text->SetVisible(false);
  text->SetDefaultAnchor(0);
  text->Draw(TDrawSpec(TVec2(5, 5), 1, 1, 0));
  EXPECT_EQ(text->GetDrawnRect(), TRect(400, 300, 1200, 323));
}

// A text scaled to infinity, NaN or past any screen, or placed at NaN or far beyond int,
// draws nothing (the sanitizer build checks the way there) and keeps where it was last drawn.
TEST_F(TextAndParticleTest, BrokenTransformsDrawNoText) {
  TQzMiniVecDraw rasterizer;
  platform_->AttachGlyphRasterizer(&rasterizer);
  auto text = KRTTextSprite::Create(0);
  text->SetText("Hello", 200, 23, 0, str("__DEFAULT"), 18, TColor(1, 1, 1, 1));
  text->Draw(TDrawSpec(TVec2(10, 10), 1, 1, 0));
  const TRect drawn = text->GetDrawnRect();
  const int converted = rasterizer.GetScanConversionCount();
  EXPECT_GT(converted, 0) << "a plain transform draws";
  struct Case {
    TVec2 at;
    float scale;
  } const cases[] = {{{10, 10}, INFINITY}, {{10, 10}, NAN},  {{10, 10}, 3e38f},
                     {{NAN, 10}, 1},       {{10, 3e38f}, 1}, {{-1e20f, 0}, 1}};
  for (const Case& c : cases) {
    text->Draw(TDrawSpec(c.at, 1, c.scale, 0));
    EXPECT_EQ(text->GetDrawnRect(), drawn) << c.at.x << "," << c.at.y << " x" << c.scale;
  }
  EXPECT_EQ(rasterizer.GetScanConversionCount(), converted) << "no glyph was drawn";
  platform_->AttachGlyphRasterizer(nullptr);
}

}  // namespace
}  // namespace game_sprite_test
