// The level dialog: its slide-in, the texts and numbers it shows, how it grades a result and
// how its image buttons reach the level.
#include "game/gym/dialogs/level_dialog.h"

#include <gtest/gtest.h>

#include "core/ui/text_window.h"
#include "game/gym/dialogs/image_button.h"
#include "game/gym/level/game.h"
#include "game/sprite/game_text_sprite.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class LevelDialogTest : public GymTest {
 protected:
  // A dialog of its own for the level (the level keeps its own one).
  std::unique_ptr<TLevelDialog> MakeDialog(TGame& game, int mode) {
    auto dialog = std::make_unique<TLevelDialog>(&game);
    dialog->SetupTexts(TLevelDialog::kResultBackground, "intro", "won!", "lost!", "", game.IsEndless(), false);
    dialog->ShowMode(mode);
    return dialog;
  }
};

TEST_F(LevelDialogTest, ItSlidesInOverOneSecondAndThenStays) {
  TGame& game = StartLevel();
  auto dialog = MakeDialog(game, TLevelDialog::kWon);
  EXPECT_EQ(dialog->GetSlideOffset(), 1000);
  const float expected[] = {600, 200, 0};
  for (float y : expected) {
    dialog->Animate(400);
    EXPECT_EQ(dialog->GetSlideOffset(), y);
  }
  EXPECT_TRUE(dialog->HasArrived());
  dialog->Animate(400);
  EXPECT_EQ(dialog->GetSlideOffset(), 0);
  // The continue button follows the slide to its place.
  EXPECT_EQ(dialog->GetContinueButton()->GetRect().top, 380);
}

TEST_F(LevelDialogTest, ThePassGoalIsShownAndComparedInHundreds) {
  TGame& game = StartLevel();
  auto dialog = MakeDialog(game, TLevelDialog::kWon);
  KRTTextSprite* expert = dialog->GetExpertReachedText();
  expert->SetVisible(true);
  dialog->SetScores(1199, 1250, 5000, false);
  EXPECT_TRUE(dialog->IsFailure());
  EXPECT_TRUE(expert->IsVisible()) << "a failure leaves the expert text as it was";
  const std::string goal = dialog->GetGoalLine()->GetText().c_str();
  EXPECT_EQ(goal.substr(goal.size() - 4), "1200");

  dialog->SetScores(1200, 1250, 5000, false);
  EXPECT_FALSE(dialog->IsFailure());
  EXPECT_FALSE(expert->IsVisible());
}

TEST_F(LevelDialogTest, TheExpertGoalShowsItsTextUnlessEveryScorePasses) {
  TGame& game = StartLevel();
  auto dialog = MakeDialog(game, TLevelDialog::kWon);
  dialog->SetScores(5000, 1000, 5000, false);
  EXPECT_TRUE(dialog->GetExpertReachedText()->IsVisible());
  dialog->SetScores(5000, 1000, 5000, true);
  EXPECT_FALSE(dialog->GetExpertReachedText()->IsVisible());
  EXPECT_FALSE(dialog->IsFailure());
}

TEST_F(LevelDialogTest, ScoresAndCountsAreWrittenInTheirMarkup) {
  TGame& game = StartLevel();
  GetGameProfile()->SetPlayerInt("totalScore", 4321);
  auto dialog = MakeDialog(game, TLevelDialog::kWon);
  dialog->SetScores(42, 100, 300, false);
  dialog->SetCounts(3, 1);
  EXPECT_EQ(dialog->GetScoreText()->GetString(), "<outline color=\"103639\" size=\"2\">42");
  EXPECT_EQ(dialog->GetTotalText()->GetString(), "<outline color=\"EB490Bh\" size=\"2\">4321");
  EXPECT_EQ(dialog->GetServedCount()->GetString(), "x 3");
  EXPECT_EQ(dialog->GetLostCount()->GetString(), "x 1");
  const std::string title = dialog->GetResultTitle()->GetString().c_str();
  EXPECT_EQ(title.rfind("<outline color=\"1C718E\" size=\"2\">", 0), 0u);
}

TEST_F(LevelDialogTest, TheLostScreenOfAnEndlessLevelShowsTheBestEndlessScore) {
  GetGameProfile()->SetPlayerInt("ArcadeScore1", 777);
  GetGameProfile()->SetPlayerInt("totalScore", 4321);
  TGame& game = StartLevel(1, 1, true);
  auto dialog = MakeDialog(game, TLevelDialog::kLost);
  dialog->SetScores(10, 1000, 5000, false);
  EXPECT_EQ(dialog->GetTotalText()->GetString(), "777");
  // A story level's lost screen shows the player's total.
  manager_->PopModal();
  Step();
  TGame& story = StartLevel(1, 2);
  auto storyDialog = MakeDialog(story, TLevelDialog::kLost);
  storyDialog->SetScores(10, 1000, 5000, false);
  EXPECT_EQ(storyDialog->GetTotalText()->GetString(), "<outline color=\"EB490Bh\" size=\"2\">4321");
}

TEST_F(LevelDialogTest, TheButtonsAreNamedForTheScriptsThatLookForThem) {
  TGame& game = StartLevel();
  TLevelDialog* dialog = game.GetLevelDialog();
  EXPECT_EQ(dialog->GetWorkoutButton()->GetName(), "lets_plan");
  EXPECT_EQ(dialog->GetContinueButton()->GetName(), "buttonname");
  EXPECT_EQ(dialog->GetRestartButton()->GetName(), "buttonname");
  EXPECT_EQ(dialog->GetRestartButton()->GetMessageName(), "ui.dialog.restartlevel.title");
}

TEST_F(LevelDialogTest, AButtonPressedAndReleasedElsewhereStillSendsItsMessage) {
  TGame& game = StartLevel();
  StepFor(1000);
  const TRect rect = game.GetLevelDialog()->GetWorkoutButton()->GetScreenRect();
  Send(kEventLeftDown, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  Send(kEventMouseMove, 5, 5);
  Send(kEventLeftUp, 5, 5);
  Step();
  EXPECT_EQ(game.GetState(), kLevelPlay);
}

TEST_F(LevelDialogTest, TheIntroShowsTheLevelTitleAndGoals) {
  TGame& game = StartLevel();
  TLevelDialog* dialog = game.GetLevelDialog();
  EXPECT_EQ(dialog->GetMode(), TLevelDialog::kIntro);
  const std::string title = dialog->GetIntroTitle()->GetText().c_str();
  EXPECT_EQ(title.rfind("<outline color=\"1D719F\" size=\"2\">", 0), 0u);
  EXPECT_NE(title.find(" 1.1"), std::string::npos);
  const std::string expert = dialog->GetExpertLine()->GetText().c_str();
  EXPECT_EQ(expert.substr(expert.size() - 3), "300");
}

}  // namespace
}  // namespace gym_test
