// The game's sprite bases: placing by the nine anchors (far edges at the last pixel), the
// whole-pixel position, bounds in the parent's space and on the screen, hit tests, and the
// animated base measured by its current frame.
#include "game/sprite/brellum_anim_sprite.h"
#include "game/sprite/brellum_sprite.h"
#include "tests/game/sprite/game_sprite_fixture.h"

namespace game_sprite_test {
namespace {

using SpriteBasesTest = GameSpriteTest;

TEST_F(SpriteBasesTest, EachAnchorPlacesItsPointOfTheBoxAtTheGivenPoint) {
  struct Case {
    int anchor;
    float x, y;            // stored corner on a 40 x 20 picture
    float bareX, bareY;    // and without a picture
  } const cases[] = {
      {0, 100, 50, 100, 50}, {1, 61, 50, 101, 50}, {2, 100, 31, 100, 51}, {3, 61, 31, 101, 51},
      {4, 100, 40, 100, 50}, {5, 61, 40, 101, 50}, {6, 80, 50, 100, 50}, {7, 80, 31, 100, 51},
      {8, 80, 40, 100, 50},
  };
  const std::string picture = AddPicture("box", 40, 20);
  for (const Case& c : cases) {
    auto sprite = TBrellumSprite::Create(0);
    sprite->SetTexture(TTexture::Get(picture.c_str(), 0));
    ASSERT_EQ(sprite->GetWidth(), 40);
    sprite->SetPosition(100, 50, c.anchor);
    EXPECT_EQ(sprite->GetSpec().transform.At(2, 0), c.x) << "anchor " << c.anchor;
    EXPECT_EQ(sprite->GetSpec().transform.At(2, 1), c.y) << "anchor " << c.anchor;
    EXPECT_TRUE(sprite->GetSpec().flags & TDrawSpec::kOrigin);

    auto bare = TBrellumSprite::Create(0);
    bare->SetPosition(100, 50, c.anchor);
    EXPECT_EQ(bare->GetPosition(), (TGamePoint{static_cast<int>(c.bareX), static_cast<int>(c.bareY)}))
        << "anchor " << c.anchor;
  }
}

TEST_F(SpriteBasesTest, TheDefaultAnchorServesMinusOneAndOtherValuesKeepTheCorner) {
  auto sprite = TBrellumSprite::Create(0);
  sprite->SetTexture(TTexture::Get(AddPicture("box", 40, 20).c_str(), 0));
  sprite->SetPosition(100, 50, kAnchorDefault);
  EXPECT_EQ(sprite->GetPosition(), (TGamePoint{100, 50}));
  sprite->SetDefaultAnchor(kAnchorCentre);
  sprite->SetPosition(100, 50);
  EXPECT_EQ(sprite->GetPosition(), (TGamePoint{80, 40}));

  // Not an anchor: the corner stays, the draw spec is written again with the origin flag.
  sprite->GetSpec().flags = 0;
  sprite->GetSpec().transform.Set(2, 0, 7);
  for (int anchor : {9, -2, 1000}) {
    sprite->SetPosition(300, 300, anchor);
    EXPECT_EQ(sprite->GetPosition(), (TGamePoint{80, 40})) << anchor;
    EXPECT_EQ(sprite->GetSpec().transform.At(2, 0), 80.0f);
    EXPECT_TRUE(sprite->GetSpec().flags & TDrawSpec::kOrigin);
  }
}

TEST_F(SpriteBasesTest, PositionsReadBackTruncatedTowardZero) {
  auto sprite = TBrellumSprite::Create(0);
  sprite->SetPosition(10.7f, -3.6f, kAnchorTopLeft);
  EXPECT_EQ(sprite->GetPosition(), (TGamePoint{10, -3}));
  auto animated = TBrellumAnimSprite::Create(0);
  animated->SetPosition(-0.9f, 99.99f, kAnchorTopLeft);
  EXPECT_EQ(animated->GetPosition(), (TGamePoint{0, 99}));
}

TEST_F(SpriteBasesTest, HitTestsAreHalfOpenAndNeedSomethingToHit) {
  auto sprite = TBrellumSprite::Create(0);
  sprite->SetPosition(10, 10, kAnchorTopLeft);
  // Nothing to measure: an empty rectangle takes no point.
  EXPECT_FALSE(sprite->HitTest(TGamePoint{10, 10}));
  EXPECT_FALSE(sprite->HitTest(TGamePoint{0, 0}));

  sprite->SetTexture(TTexture::Get(AddPicture("box", 40, 20).c_str(), 0));
  sprite->SetPosition(10, 10, kAnchorTopLeft);
  EXPECT_EQ(sprite->GetBounds(-1), TRect(10, 10, 50, 30));
  EXPECT_TRUE(sprite->HitTest(TGamePoint{10, 10}));
  EXPECT_TRUE(sprite->HitTest(TGamePoint{49, 29}));
  EXPECT_FALSE(sprite->HitTest(TGamePoint{50, 10}));
  EXPECT_FALSE(sprite->HitTest(TGamePoint{10, 30}));
  EXPECT_FALSE(sprite->HitTest(TGamePoint{9, 15}));
}

TEST_F(SpriteBasesTest, ScreenBoundsAddOnlyTheDirectParentsOffsetTruncated) {
  const std::string picture = AddPicture("box", 40, 20);
  auto grandparent = TBrellumSprite::Create(0);
  auto parent = TBrellumSprite::Create(0);
  auto child = TBrellumSprite::Create(0);
  grandparent->AddChild(parent);
  parent->AddChild(child);
  grandparent->SetPosition(1000, 1000, kAnchorTopLeft);
  parent->SetPosition(300.9f, 20.2f, kAnchorTopLeft);
  child->SetTexture(TTexture::Get(picture.c_str(), 0));
  child->SetPosition(5, 6, kAnchorTopLeft);
  EXPECT_EQ(child->GetBounds(-1), TRect(5, 6, 45, 26));
  EXPECT_EQ(child->GetScreenBounds(-1), TRect(305, 26, 345, 46));

  auto orphan = TBrellumSprite::Create(0);
  orphan->SetTexture(TTexture::Get(picture.c_str(), 0));
  orphan->SetPosition(5, 6, kAnchorTopLeft);
  EXPECT_EQ(orphan->GetScreenBounds(-1), orphan->GetBounds(-1));
}

TEST_F(SpriteBasesTest, BoundsJoinChildrenToTheGivenDepth) {
  const std::string picture = AddPicture("box", 40, 20);
  auto parent = TBrellumSprite::Create(0);
  auto child = TBrellumSprite::Create(0);
  parent->SetTexture(TTexture::Get(picture.c_str(), 0));
  child->SetTexture(TTexture::Get(picture.c_str(), 0));
  parent->AddChild(child);
  parent->SetPosition(0, 0, kAnchorTopLeft);
  child->SetPosition(100, 100, kAnchorTopLeft);
  EXPECT_EQ(parent->GetBounds(0), TRect(0, 0, 40, 20));
  EXPECT_EQ(parent->GetBounds(-1), TRect(0, 0, 140, 120));
  EXPECT_TRUE(parent->HitTest(TGamePoint{120, 110}));  // through the child
}

TEST_F(SpriteBasesTest, TheAnimatedBaseMeasuresItsFrameAndNeverTakesAPoint) {
  auto sprite = TBrellumAnimSprite::Create(0);
  EXPECT_EQ(sprite->GetWidth(), 0);
  EXPECT_EQ(sprite->GetHeight(), 0);
  sprite->SetTexture(TAnimatedTexture::Get(AddSizedAnimation("bar", 3, 30, 12, 15, 6).c_str()));
  EXPECT_EQ(sprite->GetWidth(), 30);
  EXPECT_EQ(sprite->GetHeight(), 12);
  sprite->SetPosition(100, 100, kAnchorBottomRight);
  EXPECT_EQ(sprite->GetPosition(), (TGamePoint{71, 89}));
  // Placed by its corner, not by the frame's registration point.
  EXPECT_EQ(sprite->GetBounds(-1), TRect(71, 89, 101, 101));
  EXPECT_FALSE(sprite->HitTest(TGamePoint{80, 95}));
  EXPECT_TRUE(sprite->IsKindOf(TAnimatedSprite::ClassId()));
  EXPECT_FALSE(sprite->IsKindOf(TBrellumSprite::ClassId()));
}

}  // namespace
}  // namespace game_sprite_test
