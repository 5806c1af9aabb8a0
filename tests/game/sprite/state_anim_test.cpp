// The state-animation sprite: the DoAnim text it writes, the frames that text steps through
// on the manual clock, state changes that keep the running script, colour codes, frame
// bounds, and states that are missing or were never added.
#include "game/sprite/do_anim_script.h"
#include "game/sprite/state_anim.h"
#include "tests/game/sprite/game_sprite_fixture.h"

namespace game_sprite_test {
namespace {

using Frames = std::vector<int>;

TEST(DoAnimScript, WritesTheFrameListForEachWayOfPlaying) {
  struct Case {
    const char* what;
    TDoAnimPlan plan;
    const char* text;
  } const cases[] = {
      {"loop", {3, 100, true, false, 0, 1},
       "function DoAnim()\n    delay(100);\n repeat       frames{1,2,3};\n until false; end\n"},
      {"twice", {3, 100, false, false, 0, 2}, "function DoAnim()\n    delay(100);\n    frames{1,2,3,1,2,3};\nend\n"},
      {"never", {3, 100, false, false, 0, 0}, "function DoAnim()\n    delay(100);\n    frames{};\nend\n"},
      {"frozen", {3, 100, true, true, 1, 1},
       "function DoAnim()\n    delay(100);\n repeat       frames{2};\n until false; end\n"},
      {"no frames", {0, 100, true, false, 0, 1}, "function DoAnim()\n    delay(100);\nend\n"},
      {"fast", {1, 50, false, false, 0, 1}, "function DoAnim()\n    delay(50);\n    frames{1};\nend\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildDoAnimScript(c.plan), str(c.text)) << c.what;
}

class StateAnimTest : public GameSpriteTest {
 protected:
  // A sprite with three states of 4, 2 and 3 frames.
  std::shared_ptr<TBrellumStateAnim> ThreeStates() {
    auto sprite = TBrellumStateAnim::Create(0);
    sprite->AddState(AddSizedAnimation("walk", 4, 10, 10).c_str());
    sprite->AddState(AddSizedAnimation("sit", 2, 20, 20).c_str());
    sprite->AddState(AddSizedAnimation("jump", 3, 30, 30).c_str());
    return sprite;
  }
  Frames Steps(TBrellumStateAnim& sprite, int count, uint32_t ms = 100) { return FramesEvery(sprite, ms, count); }
};

TEST_F(StateAnimTest, PlayingAStateStepsItsFramesOnTheClock) {
  auto sprite = ThreeStates();
  ASSERT_EQ(sprite->GetStateCount(), 3);
  sprite->PlayLoop(2);
  EXPECT_EQ(sprite->GetState(), 2);
  EXPECT_EQ(sprite->GetFrame(), 0);
  EXPECT_EQ(Steps(*sprite, 7), (Frames{1, 2, 0, 1, 2, 0, 1}));  // loops until replaced

  sprite->Play(1, 2);
  EXPECT_EQ(sprite->GetFrame(), 0);
  EXPECT_EQ(Steps(*sprite, 6), (Frames{1, 0, 1, 1, 1, 1}));  // twice through, then stays on the last

  sprite->ShowFrame(0, 2);
  EXPECT_EQ(Steps(*sprite, 3), (Frames{2, 2, 2}));

  sprite->Play(0, 0);
  EXPECT_EQ(Steps(*sprite, 2), (Frames{0, 0}));
}

TEST_F(StateAnimTest, TheFrameDelayIsTheSubclassesToSet) {
  auto sprite = ThreeStates();
  sprite->SetFrameDelay(50);
  sprite->PlayLoop(0);
  EXPECT_EQ(Steps(*sprite, 4, 50), (Frames{1, 2, 3, 0}));
}

TEST_F(StateAnimTest, ShowingAFrameBeyondTheAnimationKeepsTheFirst) {
  auto sprite = ThreeStates();
  sprite->ShowFrame(2, 4);
  Steps(*sprite, 3);
  EXPECT_EQ(sprite->GetAnimation()->GetCurrentFrame(), 0);
  EXPECT_EQ(sprite->GetWidth(), 30);
}

TEST_F(StateAnimTest, SetStateSwapsTheAnimationUnderTheRunningScript) {
  auto sprite = ThreeStates();
  sprite->PlayLoop(0);
  Steps(*sprite, 2);
  sprite->SetState(2);
  EXPECT_EQ(sprite->GetState(), 2);
  EXPECT_EQ(sprite->GetCurrentAnimation().get(), sprite->GetAnimation());
  // The walk's list of four goes on over the jump's three frames.
  EXPECT_EQ(Steps(*sprite, 3), (Frames{3, 0, 1}));
  EXPECT_TRUE(sprite->IsPlaying(0));
}

TEST_F(StateAnimTest, ClearingTheStatesEndsTheAnimationAndKeepsTheStateNumber) {
  auto sprite = ThreeStates();
  sprite->PlayLoop(1);
  sprite->ClearStates();
  EXPECT_EQ(sprite->GetStateCount(), 0);
  EXPECT_EQ(sprite->GetState(), 1);
  EXPECT_FALSE(sprite->IsPlaying(0));
  EXPECT_EQ(sprite->GetCurrentAnimation(), nullptr);
}

TEST_F(StateAnimTest, PositionPutsTheRegistrationPointThereAndBoundsFollowTheFrame) {
  auto sprite = TBrellumStateAnim::Create(0);
  sprite->AddState(AddSizedAnimation("tall", 2, 40, 60, 20, 55).c_str());
  sprite->PlayLoop(0);
  sprite->SetPosition(300, 400, kAnchorCentre);
  EXPECT_EQ(sprite->GetPosition(), (TGamePoint{300, 400}));
  EXPECT_FALSE(sprite->GetSpec().flags & TDrawSpec::kOrigin);
  EXPECT_EQ(sprite->GetBounds(-1), TRect(280, 345, 320, 405));
  // The engine's own measure agrees: the frame hangs from its registration point.
  EXPECT_EQ(sprite->GetRect(TDrawSpec(), 0), TRect(280, 345, 320, 405));

  auto parent = TBrellumStateAnim::Create(0);
  parent->AddChild(sprite);
  parent->SetPosition(10.5f, 20.5f);
  EXPECT_EQ(sprite->GetScreenBounds(-1), TRect(290, 365, 330, 425));
}

TEST_F(StateAnimTest, ColourCodesTintOrHide) {
  struct Case {
    int code;
    TColor color;
  } const cases[] = {
      {0, TColor(1, 1, 1, 1)},    {1, TColor(0, 1, 0, 1)},    {2, TColor(0, 0.52f, 1, 1)}, {3, TColor(1, 0, 0, 1)},
      {4, TColor(0.95f, 1, 0, 1)}, {5, TColor(0.95f, 1, 0, 1)}, {6, TColor(0, 0, 0, 0)},    {-1, TColor(0, 0, 0, 0)},
  };
  auto sprite = TBrellumStateAnim::Create(0);
  for (const Case& c : cases) {
    sprite->SetColorCode(c.code);
    const TColor& got = sprite->GetSpec().color;
    EXPECT_TRUE(got.r == c.color.r && got.g == c.color.g && got.b == c.color.b && got.a == c.color.a) << c.code;
  }
}

TEST_F(StateAnimTest, AMissingAnimationKeepsItsNumberAndPlaysNothing) {
  auto sprite = TBrellumStateAnim::Create(0);
  sprite->AddState(AddSizedAnimation("here", 2, 10, 10).c_str());
  sprite->AddState("anims/nowhere.xml");
  sprite->AddState(AddSizedAnimation("there", 3, 10, 10).c_str());
  EXPECT_EQ(LogLinesWith("anims/nowhere.xml"), 1);
  EXPECT_EQ(sprite->GetStateCount(), 3);
  sprite->PlayLoop(1);
  EXPECT_EQ(sprite->GetAnimation(), nullptr);
  EXPECT_FALSE(sprite->IsPlaying(0));
  Steps(*sprite, 2);
  sprite->PlayLoop(2);
  EXPECT_EQ(Steps(*sprite, 2), (Frames{1, 2}));
}

TEST_F(StateAnimTest, AStateNeverAddedIsLoggedAndChangesNothing) {
  auto sprite = ThreeStates();
  sprite->PlayLoop(1);
  for (int state : {3, -1, 99}) {
    sprite->PlayLoop(state);
    sprite->Play(state, 2);
    sprite->ShowFrame(state, 0);
    sprite->SetState(state);
  }
  EXPECT_EQ(LogLinesWith("states"), 12);
  EXPECT_EQ(sprite->GetState(), 1);
  EXPECT_EQ(Steps(*sprite, 2), (Frames{1, 0}));
}

TEST_F(StateAnimTest, TheUnderLayerIsAStateAnimationOfItsOwnClass) {
  auto under = TUnderlayerAnimSprite::Create(-1);
  EXPECT_STREQ(under->GetClassName(), "TUnderlayerAnimSprite");
  EXPECT_TRUE(under->IsKindOf(TBrellumStateAnim::ClassId()));
  EXPECT_TRUE(under->IsKindOf(TBrellumAnimSprite::ClassId()));
  EXPECT_TRUE(under->IsKindOf(TSprite::ClassId()));
  auto plain = TBrellumStateAnim::Create(0);
  EXPECT_FALSE(plain->IsKindOf(TUnderlayerAnimSprite::ClassId()));
}

}  // namespace
}  // namespace game_sprite_test
