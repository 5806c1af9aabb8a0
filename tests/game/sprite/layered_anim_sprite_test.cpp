// The layered animation sprite: parts made per layer and section, reports on indices out
// of range, the master's frame shared at every draw, and draw order by creation.
#include "game/sprite/layered_anim_sprite.h"
#include "tests/game/sprite/game_sprite_fixture.h"

namespace game_sprite_test {
namespace {

using LayeredAnimSpriteTest = GameSpriteTest;

constexpr const char* kLayerMessage = "Assert error, KRAnimSprite:AddSection(int layer), layer out of range";
constexpr const char* kSectionMessage =
    "Assert error, KRAnimSprite:AddStates(str XMLPath,int layer,int section), section out of range";
constexpr const char* kStateMessage = "Assert error, KRAnimSprite:Start(int state), state out of range";

TEST_F(LayeredAnimSpriteTest, IndicesOutOfRangeAreReportedAndAddNothing) {
  auto sprite = KRAnimSprite::Create(0);
  EXPECT_EQ(sprite->GetLayerCount(), 1);
  EXPECT_EQ(sprite->GetSectionCount(0), 1);
  sprite->AddSection(1);
  EXPECT_EQ(LogLinesWith(kLayerMessage), 1);
  EXPECT_EQ(sprite->GetLayerCount(), 1);
  sprite->AddLayer();
  sprite->AddSection(1);
  EXPECT_EQ(sprite->GetSectionCount(1), 2);
  EXPECT_EQ(sprite->GetChildren().size(), 3u);

  const std::string body = AddSizedAnimation("body", 3, 10, 10);
  sprite->AddStates(body.c_str(), 0, 1);
  EXPECT_EQ(LogLinesWith(kSectionMessage), 1);
  sprite->AddStates(body.c_str(), 5, 0);
  EXPECT_EQ(LogLinesWith("layer out of range"), 2);
}

TEST_F(LayeredAnimSpriteTest, LinkedPartsShowTheMastersFrameAtEveryDraw) {
  const std::string body = AddSizedAnimation("body", 4, 10, 10);
  const std::string shade = AddSizedAnimation("shade", 4, 10, 10);
  const std::string bodyJump = AddSizedAnimation("bodyjump", 4, 10, 10);
  const std::string shadeJump = AddSizedAnimation("shadejump", 4, 10, 10);
  auto sprite = KRAnimSprite::Create(0);
  sprite->AddLayer();
  sprite->AddStates(body.c_str(), 0, 0);
  sprite->AddStates(bodyJump.c_str(), 0, 0);
  sprite->AddStates(shade.c_str(), 1, 0);
  sprite->AddStates(shadeJump.c_str(), 1, 0);
  sprite->LinkSections();
  TAnimatedSprite* master = sprite->GetPart(0, 0);
  TAnimatedSprite* linked = sprite->GetPart(1, 0);
  ASSERT_TRUE(master && linked);
  EXPECT_EQ(linked->GetAnimation()->GetRecord().name, str("shade"));

  // The master's animation script runs; the linked part has none.
  master->GetScript()->DoLuaString("function Walk() delay(50); loop(100, {1,2,3,4}) end");
  sprite->Start(0, str("Walk"));
  EXPECT_TRUE(linked->HasNoScript(0));
  for (int expected : {1, 2, 3, 0, 1}) {
    Advance(50);
    EXPECT_NE(linked->GetFrame(), expected);
    sprite->Draw(TDrawSpec());
    EXPECT_EQ(master->GetFrame(), expected);
    EXPECT_EQ(linked->GetFrame(), expected);
  }

  // A state the master lacks changes nothing: the walk goes on.
  sprite->Start(2, str("Walk"));
  EXPECT_EQ(LogLinesWith(kStateMessage), 1);
  EXPECT_EQ(sprite->GetCurrentState(), 0);
  Advance(50);
  sprite->Draw(TDrawSpec());
  EXPECT_EQ(linked->GetFrame(), 2);

  sprite->Start(1, str("Idle"));
  EXPECT_EQ(linked->GetAnimation()->GetRecord().name, str("shadejump"));
  EXPECT_EQ(master->GetAnimation()->GetRecord().name, str("bodyjump"));
}

TEST_F(LayeredAnimSpriteTest, EachStatePlaysTheFunctionOfItsOwnAnimationsScript) {
  // Both animations name their loop "Rep"; each loops over frames of its own.
  const std::string stand = AddSizedAnimation("stand", 4, 10, 10, 0, 0, "anims/",
                                              "function Rep() delay(50); loop(100, {1,2}) end");
  const std::string stretch = AddSizedAnimation("stretch", 4, 10, 10, 0, 0, "anims/",
                                                "function Rep() delay(50); loop(100, {3,4}) end");
  auto sprite = KRAnimSprite::Create(0);
  sprite->AddStates(stand.c_str(), 0, 0);
  sprite->AddStates(stretch.c_str(), 0, 0);
  sprite->LinkSections();
  TAnimatedSprite* master = sprite->GetPart(0, 0);
  auto framesSeen = [&]() {
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
      Advance(50);
      sprite->Draw(TDrawSpec());
      frames.push_back(master->GetFrame());
    }
    return frames;
  };
  sprite->Start(0, str("Rep"));
  EXPECT_EQ(framesSeen(), (std::vector<int>{1, 0, 1, 0}));
  sprite->Start(1, str("Rep"));
  EXPECT_EQ(framesSeen(), (std::vector<int>{3, 2, 3, 2})) << "the stretch's own Rep, not the stand's";
  sprite->Start(0, str("Rep"));
  EXPECT_EQ(framesSeen(), (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(LayeredAnimSpriteTest, PartsDrawInTheOrderTheyWereMadeAndTakeTheirOwnTint) {
  auto sprite = KRAnimSprite::Create(0);
  sprite->AddLayer();
  sprite->AddSection(0);
  const auto& children = sprite->GetChildren();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0].get(), sprite->GetPart(0, 0));
  EXPECT_EQ(children[1].get(), sprite->GetPart(1, 0));  // layer 1 was made before section 1 of layer 0
  EXPECT_EQ(children[2].get(), sprite->GetPart(0, 1));
  sprite->SetColor(TColor(0.5f, 0.25f, 1, 1), 1, 0);
  EXPECT_EQ(sprite->GetPart(1, 0)->GetSpec().color.g, 0.25f);
  EXPECT_EQ(sprite->GetPart(0, 0)->GetSpec().color.g, 1.0f);
  sprite->SetColor(TColor(0, 0, 0, 0), 7, 7);  // ignored
  sprite->SetPosition(12, 34);
  EXPECT_EQ(sprite->GetSpec().transform.At(2, 0), 12.0f);
  EXPECT_EQ(sprite->GetSpec().transform.At(2, 1), 34.0f);
}

TEST_F(LayeredAnimSpriteTest, StartingBeforeLinkingIsReportedNotACrash) {
  auto sprite = KRAnimSprite::Create(0);
  sprite->AddStates(AddSizedAnimation("body", 2, 10, 10).c_str(), 0, 0);
  sprite->Start(0, str("Idle"));
  EXPECT_EQ(LogLinesWith(kStateMessage), 1);
  sprite->Draw(TDrawSpec());
}

}  // namespace
}  // namespace game_sprite_test
