// The level window's own bookkeeping: its clock steps, its states, the cursor, the clean-up
// count and tallies, the named windows of the level screen and its update task.
#include <gtest/gtest.h>

#include "core/ui/modal_window.h"
#include "game/gym/level/game.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class LevelControllerTest : public GymTest {};

TEST_F(LevelControllerTest, EachUpdateStepsByTheClockCappedAt200Milliseconds) {
  TGame& game = StartLevel();
  // Loading completes with the elapsed time at 0; the intro's first update counted 20 ms.
  const int32_t start = game.Model().GetElapsed();
  Step(20);
  EXPECT_EQ(game.Model().GetElapsed() - start, 20);
  // A stall of five seconds moves the level by one step of 200 ms.
  const int32_t beforeStall = game.Model().GetElapsed();
  Step(5000);
  EXPECT_EQ(game.Model().GetElapsed() - beforeStall, 200);
}

TEST_F(LevelControllerTest, AClockThatWentBackwardsGivesTheLongestStep) {
  TGame& game = StartLevel();
  const int32_t before = game.Model().GetElapsed();
  record_->time -= 1000;
  game.FrameUpdate();
  EXPECT_EQ(game.Model().GetElapsed() - before, 200);
}

TEST_F(LevelControllerTest, TheFirstUpdateAfterConstructionHasNoStep) {
  TGame& game = StartLevel();
  // The ten loading updates counted nothing: the elapsed time was reset at the end of the
  // load and the intro has run one 20-ms update since.
  EXPECT_EQ(game.Model().GetElapsed(), 20);
}

TEST_F(LevelControllerTest, SetStateTakesPlayUpgradeAndTutorialPlayOnly) {
  TGame& game = StartLevel();
  states_->changes.clear();
  game.Model().SetState(kLevelTutorialPlay);
  EXPECT_EQ(game.Model().GetState(), kLevelTutorialPlay);
  EXPECT_EQ(states_->changes, (std::vector<std::string>{"PlayTime=0"}));

  states_->changes.clear();
  game.Model().SetState(kLevelPlay);
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EXPECT_EQ(states_->changes, (std::vector<std::string>{"PlayTime=1", "TutorialTime=0"}));

  game.Model().SetState(kLevelUpgradeScreen);
  EXPECT_EQ(game.Model().GetState(), kLevelUpgradeScreen);
  for (int ignored : {int{kLevelWon}, int{kLevelLost}, 0, 99}) {
    game.Model().SetState(ignored);
    EXPECT_EQ(game.Model().GetState(), kLevelUpgradeScreen) << ignored;
  }
}

TEST_F(LevelControllerTest, TheCursorChangesOnlyForANewKnownKind) {
  TGame& game = StartLevel();
  record_->cursorCalls.clear();
  EXPECT_TRUE(game.SetCursor(1));
  EXPECT_FALSE(game.SetCursor(1));
  EXPECT_FALSE(game.SetCursor(3));
  EXPECT_FALSE(game.SetCursor(-1));
  ASSERT_EQ(record_->cursorCalls.size(), 1u);
  EXPECT_EQ(record_->cursorCalls[0].hotX, 15);
  EXPECT_EQ(record_->cursorCalls[0].hotY, 1);
  EXPECT_EQ(game.Model().GetCursorKind(), 1);
}

TEST_F(LevelControllerTest, TheIntroPutsTheCursorBackToItsFirstKind) {
  TGame& game = StartLevel();
  game.SetCursor(2);
  Step();
  EXPECT_EQ(game.Model().GetCursorKind(), 0);
}

TEST_F(LevelControllerTest, CleanupCountNeverGoesBelowZeroAndTalliesCountUp) {
  TGame& game = StartLevel();
  game.Model().AddCleanupCount(2);
  game.Model().AddCleanupCount(-5);
  EXPECT_EQ(game.Model().GetCleanupCount(), 0);
  game.Model().AddCleanupCount(1);
  EXPECT_EQ(game.Model().GetCleanupCount(), 1);

  EXPECT_EQ(game.Model().CountCustomer(0), 0);
  EXPECT_EQ(game.Model().CountCustomer(1), 1);
  EXPECT_EQ(game.Model().CountCustomer(1), 1);
  EXPECT_EQ(game.Model().CountCustomer(7), 7);
  EXPECT_EQ(game.Model().GetCustomerTally(0), 1);
  EXPECT_EQ(game.Model().GetCustomerTally(1), 2);
}

TEST_F(LevelControllerTest, LookUpsOfAbsentObjectsAnswerNothing) {
  TGame& game = StartLevel();
  EXPECT_EQ(game.Model().GetToolbox(), nullptr);
  EXPECT_EQ(game.Model().FindStation(StationKindInfo(kStationJuice)->objectTag), nullptr);
  ASSERT_EQ(game.Model().GetStations().size(), 1u);
  const int waterKind = game.Model().GetStations()[0]->GetKind();
  EXPECT_EQ(game.Model().FindStation(waterKind), game.Model().GetStations()[0]);

  auto item = TRequestItem::Create("images/items/none.xml", kItemWater, 503);
  const size_t floor = game.Model().GetFloorItems().size();
  game.Model().RemoveFloorItem(item);
  EXPECT_EQ(game.Model().GetFloorItems().size(), floor);
  game.Model().AddFloorItem(item);
  game.Model().AddFloorItem(item);
  game.Model().RemoveFloorItem(item);
  EXPECT_EQ(game.Model().GetFloorItems().size(), floor + 1);
}

TEST_F(LevelControllerTest, NamedWindowsAreFoundBelowTheLevelScreenAndPlacedByTheTable) {
  TGame& game = StartLevel();
  TWindow* skip = Game()->GetParent()->FindChild(str("skiptutorial"), -1);
  ASSERT_NE(skip, nullptr);
  game.HideButton("skiptutorial");
  EXPECT_FALSE(game.IsButtonShown("skiptutorial"));
  game.ShowButton("skiptutorial");
  EXPECT_TRUE(game.IsButtonShown("skiptutorial"));
  // A negative coordinate counts back from the parent's far edge.
  EXPECT_EQ(skip->GetRect().left, 640);
  EXPECT_EQ(skip->GetRect().top, Game()->GetParent()->GetHeight() - 40);

  game.ShowButton("ContinueTutorial", 300, 200);
  TWindow* text = Game()->GetParent()->FindChild(str("ContinueTutorialtx"), -1);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->IsVisible());
  EXPECT_EQ(text->GetRect().left, 240);
  EXPECT_EQ(text->GetRect().top, 193);
  game.HideButton("ContinueTutorial");
  EXPECT_FALSE(text->IsVisible());

  // Unknown names change nothing and answer false.
  game.ShowButton("nosuchwindow");
  EXPECT_FALSE(game.IsButtonShown("nosuchwindow"));
}

// However a caller or the table places a named window, it stays whole on the screen: the
// continue button beside a hint on the right, or below one at the bottom, is moved in.
TEST_F(LevelControllerTest, NamedWindowsAreKeptWholeOnTheScreen) {
  TGame& game = StartLevel();
  TWindow* screen = Game()->GetParent();
  TWindow* button = screen->FindChild(str("ContinueTutorial"), -1);
  ASSERT_NE(button, nullptr);
  const int w = button->GetWidth(), h = button->GetHeight();
  struct Case {
    int x, y, left, top;
  };
  const int right = screen->GetWidth() - w, bottom = screen->GetHeight() - h;
  // A negative value still counts back from the far edge first.
  for (const Case& c : {Case{300, 200, 300, 200}, Case{720, 230, right, 230}, Case{730, 580, right, bottom},
                        Case{-500, -700, 300, 0}}) {
    game.ShowButton("ContinueTutorial", c.x, c.y);
    EXPECT_EQ(button->GetRect().left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(button->GetRect().top, c.top) << c.x << "," << c.y;
  }
  // The skip button's table place, counted back from the bottom, is kept whole as well.
  TWindow* skip = screen->FindChild(str("skiptutorial"), -1);
  ASSERT_NE(skip, nullptr);
  skip->SetSize(200, 56);
  game.ShowButton("skiptutorial");
  EXPECT_EQ(skip->GetRect().right, screen->GetWidth());
  EXPECT_EQ(skip->GetRect().bottom, screen->GetHeight());
}

TEST_F(LevelControllerTest, TheLevelStandsStillWhileAnotherScreenLiesAboveIt) {
  TGame& game = StartLevel();
  const int32_t before = game.Model().GetElapsed();
  auto cover = std::make_unique<TModalWindow>();
  TModalWindow* above = cover.get();
  manager_->PushModal(std::move(cover));
  StepFor(1000);
  EXPECT_EQ(game.Model().GetElapsed(), before);
  manager_->PopModalsTo(above->GetIdString());
  Step();
  Step();
  // The first step after the cover went is capped; the next is an ordinary one.
  EXPECT_LE(game.Model().GetElapsed() - before, 200 + 20);
  EXPECT_GT(game.Model().GetElapsed(), before);
}

TEST_F(LevelControllerTest, TuningValuesComeFromTheTableWithTheirOwnSpelling) {
  TGame& game = StartLevel();
  const TGameTuning& tuning = game.Model().GetTuning();
  EXPECT_EQ(tuning.scoringTowel, 10);
  EXPECT_EQ(tuning.scoringCleanMachine, 18);      // "Scoring_Clean_Manchine"
  EXPECT_EQ(tuning.scoringFavoriteMachine, 23);   // "Scoring_Favotie_Machine"
  EXPECT_EQ(tuning.energyBonusTrainer, 1);        // "Energy_Bonus_Trainner"
  EXPECT_EQ(tuning.energyBonusBodyBuilderWomenSecond, tuning.energyBonusBodyBuilderWomen);
  EXPECT_FLOAT_EQ(tuning.keshPersonalTrainingModifier, 1.5f);
  EXPECT_FLOAT_EQ(tuning.upgradeCostModifierVenue1, 0.5f);
  EXPECT_STREQ(TGameTuning::KeyOf(22), "Energy_Bonus_BodyBuilder_Women");
  EXPECT_STREQ(TGameTuning::KeyOf(31), "Kesh_Personal_Training_Modifier");
  EXPECT_EQ(tuning.ValueAt(0), 10);
  EXPECT_EQ(tuning.ValueAt(TGameTuning::kValueCount), 0);
}

TEST_F(LevelControllerTest, AMissingTuningTableReadsAsZeros) {
  Run("KRBrellum_Setting = { Scoring_Define = { Scoring_Towel = 3 } }");
  const TGameTuning tuning = TGameTuning::Read(script_->GetState());
  EXPECT_EQ(tuning.scoringTowel, 3);
  for (size_t i = 1; i < TGameTuning::kValueCount; ++i) EXPECT_EQ(tuning.ValueAt(i), 0) << TGameTuning::KeyOf(i);
  Run("KRBrellum_Setting = nil");
  EXPECT_EQ(TGameTuning::Read(script_->GetState()).scoringTowel, 0);
}

}  // namespace
}  // namespace gym_test
