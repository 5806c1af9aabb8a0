// The loading box: its layout around the area's centre and below its origin, the progress
// frame clamped to the animation, and a box built without its art.
#include "core/io/string_table.h"
#include "game/sprite/brellum_anim_sprite.h"
#include "game/sprite/game_text_sprite.h"
#include "game/widgets/loading_box.h"
#include "tests/core/io/spreadsheet_fixture.h"
#include "tests/game/sprite/game_sprite_fixture.h"

namespace game_sprite_test {
namespace {

using LoadingBoxTest = GameSpriteTest;

TEST_F(LoadingBoxTest, TheProgressFrameFollowsTheLoadStepsAndStopsAtTheLast) {
  AddSizedAnimation("load", 12, 64, 32);
  auto box = TLoadingBox::Create();
  box->SetProgressSprite(TBrellumAnimSprite::Create(10), 0, 0);
  box->GetProgressSprite()->SetTexture(TAnimatedTexture::Get("anims/load.xml"));
  std::vector<int> frames;
  for (int step = 0; step < 10; ++step) {
    box->SetProgress(TLoadingBox::FrameForLoadStep(step));
    frames.push_back(box->GetProgressSprite()->GetFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 9, 10, 11}));
  box->SetProgress(11);
  EXPECT_EQ(box->GetProgressSprite()->GetFrame(), 11);
  box->SetProgress(50);
  EXPECT_EQ(box->GetProgressSprite()->GetFrame(), 11);
}

TEST_F(LoadingBoxTest, BuildCentresThePopupAndHangsTheProgressAndTextBelowTheOrigin) {
  const std::string strings = test_support::MakeSpreadsheet({{"loading", "Loading"}});
  platform_->GetStringTable()->LoadFromMemory(strings.data(), strings.size());
  files_.Add("images/ui/common/popup03.png", sprite_test::EncodeFlatPng(300, 200, 0xFF202020u));
  AddSizedAnimation("load", 12, 64, 32, 0, 0, "images/ui/loading/");

  auto box = TLoadingBox::Create();
  box->Build(TRect(0, 0, 800, 600));
  ASSERT_NE(box->GetBackground()->GetTexture(), nullptr);
  EXPECT_EQ(box->GetBackground()->GetPosition(), (TGamePoint{250, 200}));
  ASSERT_NE(box->GetProgressSprite(), nullptr);
  EXPECT_EQ(box->GetProgressSprite()->GetLayer(), 10);
  EXPECT_EQ(box->GetProgressSprite()->GetPosition(), (TGamePoint{-32, 64}));
  EXPECT_EQ(box->GetText()->GetPosition(), (TGamePoint{-100, 128}));
  EXPECT_EQ(box->GetText()->GetLayer(), 100);
  EXPECT_EQ(box->GetText()->GetString(), str("Loading"));
  EXPECT_EQ(box->GetText()->GetTextRect(), TRect(-100, 128, 100, 178));
  box->SetProgress(TLoadingBox::FrameForLoadStep(9));
  EXPECT_EQ(box->GetProgressSprite()->GetFrame(), 11);
}

TEST_F(LoadingBoxTest, WithoutItsArtTheBoxLogsAndStaysUsable) {
  auto box = TLoadingBox::Create();
  box->SetProgress(3);  // before Build: nothing to show
  box->Build(TRect(0, 0, 800, 600));
  EXPECT_EQ(LogLinesWith("popup03"), 1);
  EXPECT_EQ(LogLinesWith("load.xml"), 1);
  EXPECT_EQ(box->GetText()->GetString(), str("#####"));
  box->SetProgress(5);
  EXPECT_EQ(box->GetProgressSprite()->GetFrame(), 0);
  box->Draw(TDrawSpec());
}

}  // namespace
}  // namespace game_sprite_test
