// TAnimatedSprite: frames stepped by the animation's script on the manual clock, fades,
// loops, pauses down the tree, the natives, and scripts that fail or end themselves.
#include "core/sprite/animated_sprite.h"

#include <set>

#include "core/script/script.h"
#include "tests/core/sprite/animation_fixture.h"

namespace {

using sprite_test::AnimationTest;
using Frames = std::vector<int>;

class AnimatedSpriteTest : public AnimationTest {
 protected:
  // A sprite showing "anims/<name>" (added with `script`, 4 frames).
  std::shared_ptr<TAnimatedSprite> SpriteWith(const std::string& name, const std::string& script, int frames = 4) {
    AddAnimation(name, frames, script);
    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(TAnimatedTexture::Get(("anims/" + name).c_str()));
    EXPECT_NE(nullptr, sprite->GetAnimation());
    return sprite;
  }
};

TEST_F(AnimatedSpriteTest, FramesShowForTheDefaultDelayOrTheOneSet) {
  auto sprite = SpriteWith("walk",
                           "function DoAnim() frames{1,2,3} end\n"
                           "function Slow() delay(100); frames{4,1} end\n");
  sprite->Play("DoAnim");
  EXPECT_EQ(0, sprite->GetFrame());
  EXPECT_TRUE(sprite->IsPlaying(0));
  EXPECT_EQ((Frames{0, 1}), FramesEvery(*sprite, 15, 2));  // due at 16 ms, not 15
  EXPECT_EQ((Frames{2, 2, 2}), FramesEvery(*sprite, 16, 3));
  EXPECT_FALSE(sprite->IsPlaying(0));

  sprite->Play("Slow");
  EXPECT_EQ(3, sprite->GetFrame());
  EXPECT_EQ((Frames{3, 0}), FramesEvery(*sprite, 50, 2));
  EXPECT_TRUE(sprite->IsPlaying(0));
  Advance(100);
  EXPECT_FALSE(sprite->IsPlaying(0));
}

TEST_F(AnimatedSpriteTest, TheGeneratedDefaultScriptShowsEveryFrameEvery60Ms) {
  auto sprite = SpriteWith("plain", "", 3);
  sprite->Play("DoAnim");
  EXPECT_EQ(0, sprite->GetFrame());
  EXPECT_EQ((Frames{0, 1, 1, 2}), FramesEvery(*sprite, 30, 4));
  Advance(60);
  EXPECT_FALSE(sprite->IsPlaying(-1));
}

TEST_F(AnimatedSpriteTest, FadeoutLowersTheAlphaOverItsFramesThenLeavesIt) {
  auto sprite = SpriteWith("fade", "function DoAnim() fadeout(4); frames{1,1,1,1,1,1} end");
  sprite->Play("DoAnim");
  std::vector<float> alphas{sprite->GetSpec().alpha};
  for (int i = 0; i < 5; ++i) {
    Advance(16);
    alphas.push_back(sprite->GetSpec().alpha);
  }
  const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f};
  for (size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(expected[i], alphas[i], 1e-6) << i;
}

TEST_F(AnimatedSpriteTest, LoopRepeatsTheFramesAndIsPlayingEndsWithTheFunction) {
  auto sprite = SpriteWith("loop", "function DoAnim() loop(3, {2,3}) end");
  sprite->Play("DoAnim");
  std::vector<int> frames{sprite->GetFrame()};
  for (int i = 0; i < 5; ++i) {
    Advance(16);
    frames.push_back(sprite->GetFrame());
    EXPECT_TRUE(sprite->IsPlaying(0)) << i;
  }
  EXPECT_EQ((Frames{1, 2, 1, 2, 1, 2}), frames);
  Advance(16);
  EXPECT_FALSE(sprite->IsPlaying(0));
  EXPECT_FALSE(sprite->HasNoScript(0));
}

TEST_F(AnimatedSpriteTest, AWaitWithoutTimeLastsUntilResumed) {
  auto sprite = SpriteWith("hold", "function DoAnim() SetCurrentFrame(1); WaitLuaNextFrame(); SetCurrentFrame(2) end");
  sprite->Play("DoAnim");
  Advance(5000);
  EXPECT_EQ(1, sprite->GetFrame());
  sprite->Pause(false, 0);
  EXPECT_EQ(1, sprite->GetFrame());
  Advance(1);
  EXPECT_EQ(2, sprite->GetFrame());
}

TEST_F(AnimatedSpriteTest, WaitsInTheAnimationsOwnScriptTextReturnAtOnce) {
  // Run while the script state loads, outside any play: there is nothing to wait in.
  auto sprite = SpriteWith("eager", "SetCurrentFrame(1); showFrame(); SetCurrentFrame(2)\n"
                                    "function DoAnim() frames{4} end");
  EXPECT_EQ(0, sprite->GetFrame());
  sprite->LoadScript();
  EXPECT_EQ(2, sprite->GetFrame());
  EXPECT_FALSE(sprite->HasNoScript(0));
  EXPECT_FALSE(sprite->IsPlaying(0));
  EXPECT_FALSE(Logged("Error"));
  sprite->Play("DoAnim");
  EXPECT_EQ(3, sprite->GetFrame());
}

TEST_F(AnimatedSpriteTest, HaltPausesTheAnimatedSubtreeAndPauseResumesIt) {
  auto parent = SpriteWith("boss", "function Stopper() halt(); WaitLuaNextFrame() end\n");
  auto child = SpriteWith("minion", "function DoAnim() loop(100, {1,2}) end");
  auto plain = TSprite::Create(0);
  auto hidden = SpriteWith("deep", "function DoAnim() loop(100, {3,4}) end");
  parent->AddChild(child);
  parent->AddChild(plain);
  plain->AddChild(hidden);  // below a sprite that is not animated: not reached
  child->Play("DoAnim");
  hidden->Play("DoAnim");
  parent->Play("Stopper");
  EXPECT_EQ(2, hidden->GetFrame());
  EXPECT_EQ((Frames{0}), FramesEvery(*child, 16, 1));
  EXPECT_EQ(3, hidden->GetFrame());  // still stepping
  EXPECT_EQ((Frames{0}), FramesEvery(*child, 16, 1));
  EXPECT_TRUE(parent->IsPlaying(-1));

  parent->Pause(false, -1);
  Advance(1);
  EXPECT_EQ(1, child->GetFrame());
  EXPECT_FALSE(parent->IsPlaying(0));
  EXPECT_TRUE(parent->IsPlaying(-1));  // through the child
}

// A level pauses every sprite and resumes them all, those whose animation has ended too.
TEST_F(AnimatedSpriteTest, ResumingAnEndedAnimationLeavesItEndedWithoutAnError) {
  auto sprite = SpriteWith("once", "function DoAnim() frames{1,2} end");
  sprite->Play("DoAnim");
  FramesEvery(*sprite, 16, 4);
  ASSERT_FALSE(sprite->IsPlaying(0));
  const int frame = sprite->GetFrame();
  sprite->Pause(true, -1);
  sprite->Pause(false, -1);
  FramesEvery(*sprite, 16, 4);
  EXPECT_FALSE(sprite->IsPlaying(0));
  EXPECT_EQ(frame, sprite->GetFrame());
  EXPECT_FALSE(Logged("lua_resume")) << "an ended coroutine was resumed";
}

TEST_F(AnimatedSpriteTest, PauseWithoutAPlayDoesNotReachChildren) {
  auto parent = SpriteWith("idle", "");
  auto child = SpriteWith("busy", "function DoAnim() loop(100, {1,2}) end");
  parent->AddChild(child);
  child->Play("DoAnim");
  parent->Pause(true, -1);
  EXPECT_EQ((Frames{1, 0}), FramesEvery(*child, 16, 2));
  EXPECT_TRUE(parent->HasNoScript(0));
  EXPECT_FALSE(parent->HasNoScript(-1));
}

TEST_F(AnimatedSpriteTest, SetFrameIgnoresBelowMinusOneAndSelectsOnlyValidFrames) {
  auto sprite = SpriteWith("frames", "", 3);
  EXPECT_EQ(3, sprite->GetFrameCount());
  EXPECT_EQ(1, TAnimatedSprite::Create(0)->GetFrameCount());
  TAnimatedTexture* animation = sprite->GetAnimation();
  sprite->SetFrame(2);
  EXPECT_EQ(2, animation->GetCurrentFrame());
  sprite->SetFrame(-2);
  EXPECT_EQ(2, sprite->GetFrame());
  sprite->SetFrame(3);
  EXPECT_EQ(3, sprite->GetFrame());
  EXPECT_EQ(2, animation->GetCurrentFrame());
  sprite->SetFrame(-1);
  EXPECT_EQ(-1, animation->GetCurrentFrame());
}

TEST_F(AnimatedSpriteTest, SpritesSharingAnAnimationEachShowTheirOwnFrame) {
  auto first = SpriteWith("shared", "", 3);
  auto second = TAnimatedSprite::Create(0);
  second->SetTexture(first->GetTexture());
  first->SetFrame(0);
  second->SetFrame(2);
  TAnimatedTexture* animation = first->GetAnimation();
  first->Draw(TDrawSpec());
  EXPECT_EQ(0, animation->GetCurrentFrame());
  second->Draw(TDrawSpec());
  EXPECT_EQ(2, animation->GetCurrentFrame());
  // Bounds put each frame's registration point (i, 2i) at the sprite's position.
  TDrawSpec at(TVec2{100, 100}, 1.0f, 1.0f, 0);
  EXPECT_EQ(TRect(100, 100, 108, 108), first->GetRect(at));
  EXPECT_EQ(TRect(98, 96, 106, 104), second->GetRect(at));
  second->GetSpec().flags = TDrawSpec::kFlipHorizontal;
  EXPECT_EQ(TRect(94, 96, 102, 104), second->GetRect(at));  // registration x mirrored: 8 - 2
  EXPECT_EQ(TDrawSpec::kFlipHorizontal, second->GetSpec().flags);
}

TEST_F(AnimatedSpriteTest, RandomStaysInItsRange) {
  auto sprite = SpriteWith("dice", "");
  TScript* script = sprite->GetScript();
  ASSERT_NE(nullptr, script);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(0, script->DoLuaString("r = random(5, 8)"));
    seen.insert(static_cast<int>(script->GetGlobalNumber("r")));
  }
  EXPECT_EQ((std::set<int>{5, 6, 7}), seen);
  // An empty range answers its bound instead of dividing by zero.
  ASSERT_EQ(0, script->DoLuaString("r = Random(3, 3)"));
  EXPECT_EQ(3, script->GetGlobalNumber("r"));
}

TEST_F(AnimatedSpriteTest, ASecondPlayEndsTheFirst) {
  auto sprite = SpriteWith("two", "function DoAnim() frames{1,2,3,4} end\nfunction Other() delay(40); frames{4,4} end");
  sprite->Play("DoAnim");
  Advance(16);
  EXPECT_EQ(1, sprite->GetFrame());
  sprite->Play("Other");
  EXPECT_EQ(3, sprite->GetFrame());
  EXPECT_EQ((Frames{3, 3, 3}), FramesEvery(*sprite, 16, 3));
  Advance(40);
  EXPECT_FALSE(sprite->IsPlaying(0));
}

TEST_F(AnimatedSpriteTest, RunSwitchesToAnotherAnimationAndItsScript) {
  AddAnimation("other", 4, "function Jump() frames{3,4} end");
  auto sprite = SpriteWith("first", "function DoAnim() run{\"anims/other\", anim = \"Jump\"} end\n"
                                    "function Lost() run{\"anims/missing\"}; SetCurrentFrame(0) end");
  sprite->Play("DoAnim");
  EXPECT_EQ(2, sprite->GetFrame());
  EXPECT_EQ(TAnimatedTexture::Get("anims/other").get(), sprite->GetAnimation());
  EXPECT_EQ(str("?;?.lua;scripts/?;scripts/?.lua;anims/?;anims/?.lua"), TScript::GetLuaPath());
  Advance(16);
  EXPECT_EQ(3, sprite->GetFrame());
  // An animation that cannot be loaded leaves the sprite without one and runs nothing.
  sprite->Play("Lost");
  EXPECT_EQ(nullptr, sprite->GetAnimation());
  EXPECT_EQ(0, sprite->GetFrame());
  EXPECT_FALSE(Logged("lua_resume error"));
}

TEST_F(AnimatedSpriteTest, DieInsideThePlayEndsItWhileItRuns) {
  auto sprite = SpriteWith("die", "function DoAnim() SetCurrentFrame(1); WaitLuaNextFrame(10); Die(); Die(); "
                                  "SetCurrentFrame(2); WaitLuaNextFrame(10); SetCurrentFrame(3) end");
  sprite->Play("DoAnim");
  Advance(10);
  // The ended script reaches the sprite no more.
  EXPECT_EQ(1, sprite->GetFrame());
  EXPECT_TRUE(sprite->HasNoScript(0));
  EXPECT_FALSE(sprite->IsPlaying(0));
  EXPECT_EQ((Frames{1, 1, 1}), FramesEvery(*sprite, 10, 3));
  // The sprite plays again on a fresh script state.
  sprite->Play("DoAnim");
  EXPECT_EQ(1, sprite->GetFrame());
}

TEST_F(AnimatedSpriteTest, ASpriteThatRemovesItselfGoesWhileItsPlayRuns) {
  auto parent = TSprite::Create(0);
  std::weak_ptr<TAnimatedSprite> alive;
  {
    auto sprite = SpriteWith("leave", "function DoAnim() WaitLuaNextFrame(10); RemoveSprite(); SetCurrentFrame(2); "
                                      "WaitLuaNextFrame(10); SetCurrentFrame(3) end");
    parent->AddChild(sprite);
    sprite->Play("DoAnim");
    alive = sprite;
  }
  EXPECT_FALSE(alive.expired());
  Advance(10);
  EXPECT_TRUE(alive.expired());
  EXPECT_TRUE(parent->GetChildren().empty());
  Advance(10);
  Advance(10);
}

TEST_F(AnimatedSpriteTest, ScriptErrorsAreLoggedAndTheSpriteStays) {
  auto broken = SpriteWith("broken", "function DoAnim( frames{1} end");
  broken->Play("DoAnim");
  EXPECT_TRUE(Logged("TAnimatedSprite::Play: lua_resume error:"));
  // The line says what was played: a script without the function reads as such.
  EXPECT_TRUE(Logged("(playing \"DoAnim\" of the animation anims/broken)"));
  EXPECT_FALSE(broken->IsPlaying(0));

  auto failing = SpriteWith("failing", "function DoAnim() SetCurrentFrame(2); error(\"boom\") end");
  failing->Play("DoAnim");
  EXPECT_TRUE(Logged("boom"));
  EXPECT_EQ(2, failing->GetFrame());
  Advance(100);
  failing->Draw(TDrawSpec());
  EXPECT_EQ(2, failing->GetAnimation()->GetCurrentFrame());

  // Without an animation and a script state, Play does nothing.
  auto bare = TAnimatedSprite::Create(0);
  bare->Play("DoAnim");
  EXPECT_TRUE(bare->HasNoScript(0));
}

}  // namespace
