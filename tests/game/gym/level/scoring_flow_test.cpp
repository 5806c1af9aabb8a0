// The level's scores: a story level won with points, the expert mark and the best score in
// the preferences, the developer key's points, and an endless level raising its goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/level/game.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/scoring/scoring.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class ScoringFlowTest : public GymTest {
 protected:
  void AddPoints(TGame& game, int points) {
    str chain;
    game.Model().GetScoreBoard()->AddScore(points, -1, chain);
  }
  // The word a customer who walks out says.
  static void SayByeWhenLeaving() {
    const std::string strings =
        "<Workbook><Worksheet><Table>"
        "<Row><Cell><Data>customer.leaving</Data></Cell><Cell><Data>Bye!</Data></Cell></Row>"
        "</Table></Worksheet></Workbook>";
    TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(strings.data(), strings.size(), "strings.xml");
  }
};

TEST_F(ScoringFlowTest, AScoreAtThePassGoalWinsAndIsKept) {
  TGame& game = StartLevel(1, 1);  // pass 100, expert 300
  StartPlay();
  AddPoints(game, 100);
  EXPECT_EQ(game.GetScore(), 100);
  EmptyTheGym(game);
  StepFor(6040);
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelWon);
  EXPECT_EQ(Pref("Score1.1"), 100);
  EXPECT_EQ(Pref("Expert1.1"), -1);
  EXPECT_EQ(Pref("totalScore"), 100);
}

TEST_F(ScoringFlowTest, TheLevelIsGradedAgainstTheGoalThePlayerWasShown) {
  // A pass goal of 250 is shown as 200 on the board and in the dialog.
  struct Case {
    int score;
    int endState;
    bool failureShown;
  };
  for (const Case& c : {Case{220, kLevelWon, false}, Case{199, kLevelLost, true}}) {
    SCOPED_TRACE(c.score);
    AddFile("scripts/definitions/levels/level1.2.lua", StoryLevel(250, 900, CustomerEntry("Jogger")));
    TGame& game = StartLevel(1, 2);
    StartPlay();
    AddPoints(game, c.score);
    EmptyTheGym(game);
    StepFor(6040);
    Step();
    EXPECT_EQ(game.Model().GetState(), c.endState);
    Step();
    EXPECT_EQ(game.GetLevelDialog()->IsFailure(), c.failureShown);
  }
}

TEST_F(ScoringFlowTest, TheExpertGoalIsMarkedAndALowerReplayKeepsTheBest) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  AddPoints(game, 300);
  EmptyTheGym(game);
  StepFor(6040);
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelWon);
  EXPECT_EQ(Pref("Expert1.1"), 1);
  EXPECT_EQ(Pref("Score1.1"), 300);

  manager_->PopModal();
  Step();
  TGame& again = StartLevel(1, 1);
  StartPlay();
  AddPoints(again, 150);
  EmptyTheGym(again);
  StepFor(6040);
  Step();
  ASSERT_EQ(again.Model().GetState(), kLevelWon);
  EXPECT_EQ(Pref("Score1.1"), 300);
}

TEST_F(ScoringFlowTest, TheDeveloperKeyOneGivesAThousandPoints) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  TPlatform::SetConfig("cheatmode", "1");
  game.OnKeyDown('1', 0);
  EXPECT_EQ(game.GetScore(), 1000);
}

TEST_F(ScoringFlowTest, AnEndlessGoalGrowsByItsFactorDownToOneAndAHalf) {
  TGame& game = StartLevel(1, 1, true);  // goal 1000, factor 1.7 less 0.1 each time
  StartPlay();
  const int goals[] = {1700, 2700, 4000, 6000};
  int level = 1;
  for (int goal : goals) {
    AddPoints(game, game.Model().GetScoreBoard()->GetGoal() - game.GetScore());
    Step();
    EXPECT_EQ(game.Model().GetScoreBoard()->GetGoal(), goal);
    EXPECT_EQ(game.Model().GetLevel(), ++level);
  }
}

// Walk-outs cost cash, so a run can end with nothing left of what it earned. Its card shows
// the round it reached and the most cash it held, and that is the run's score: kept as the
// best endless score (and logged as the hiscore).
TEST_F(ScoringFlowTest, AnEndlessRunEndsShowingTheRoundItReachedAndTheMostCashItHeld) {
  const std::string strings =
      "<Workbook><Worksheet><Table>"
      "<Row><Cell><Data>ui.endless.roundreached</Data></Cell><Cell><Data>Round reached</Data></Cell></Row>"
      "<Row><Cell><Data>ui.endless.bestcash</Data></Cell><Cell><Data>Best cash</Data></Cell></Row>"
      "</Table></Worksheet></Workbook>";
  TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(strings.data(), strings.size(), "strings.xml");
  TGame& game = StartLevel(1, 1, true);  // goal 1000
  StartPlay();
  AddPoints(game, 1200);
  Step();
  ASSERT_EQ(game.Model().GetLevel(), 2);
  AddPoints(game, -700);
  AddPoints(game, 300);
  AddPoints(game, -2000);
  ASSERT_EQ(game.GetScore(), 0);
  EXPECT_EQ(game.GetBestScore(), 1200);
  for (int i = 0; i < TGame::kEndlessLives; ++i) game.Model().LoseEndlessLife();
  StepFor(1100);
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelLost);

  TLevelDialog* dialog = game.GetLevelDialog();
  const std::string roundLabel = dialog->GetScoreLabel()->GetString().c_str();
  const std::string cashLabel = dialog->GetTotalLabel()->GetString().c_str();
  EXPECT_NE(roundLabel.find("Round reached"), std::string::npos) << roundLabel;
  EXPECT_NE(cashLabel.find("Best cash"), std::string::npos) << cashLabel;
  EXPECT_EQ(dialog->GetScoreText()->GetString(), "<outline color=\"103639\" size=\"2\">2");
  EXPECT_EQ(dialog->GetTotalText()->GetString(), "<outline color=\"EB490Bh\" size=\"2\">$1200");
  EXPECT_EQ(Pref("ArcadeScore1"), 1200);
}

// A customer who walks out costs cash, never below $0: the amount that floats up with "Bye!"
// is what was taken, all of the cost, part of it, or none (then "Bye!" alone).
// A relationship bonus says its words and, on a line of its own, what it scored, as every
// other score does: run together they read "Workout buddies!+26".
TEST_F(ScoringFlowTest, ARelationshipBonusShowsWhatItScoredOnALineOfItsOwn) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  ASSERT_FALSE(game.Model().GetCustomers().empty());
  std::shared_ptr<TBrellumCustomer> customer = game.Model().GetCustomers().front();
  const size_t before = game.Model().GetFloatingTexts().size();
  // The customer takes the bonus of one of the two groups.
  for (const int code : {TBrellumCustomer::kEventFromBodyBuilder, TBrellumCustomer::kEventFromSportsWoman})
    customer->OnRelationshipBonus(0, 0, code);
  int words = 0;
  const auto& shown = game.Model().GetFloatingTexts();
  for (size_t i = before; i < shown.size(); ++i) {
    if (!shown[i]->GetText()) continue;
    const std::string text = shown[i]->GetText()->GetString().c_str();
    ++words;
    EXPECT_TRUE(text.find("+26<br>") != std::string::npos || text.find("<br>+26") != std::string::npos) << text;
  }
  EXPECT_EQ(words, 1);
}

TEST_F(ScoringFlowTest, AWalkOutShowsTheCashItTook) {
  SayByeWhenLeaving();
  struct Case {
    const char* what;
    int cash;       // before the walk-out; -1: the cost itself
    int shownPart;  // the cost taken, in halves: 2 all, 1 half, 0 none
  } const cases[] = {{"plenty of cash", 5000, 2}, {"half the cost", -1, 1}, {"no cash", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::srand(7);
    TGame& game = StartLevel(1, 1, true);
    StartPlay();
    ASSERT_EQ(game.Model().GetCustomers().size(), 1u);
    std::shared_ptr<TBrellumCustomer> fleeing = game.Model().GetCustomers().front();
    const auto& queue = game.Model().GetWaitingLine()->GetQueue();
    for (int i = 0; i < 50 && std::find(queue.begin(), queue.end(), fleeing) == queue.end(); ++i) Step();
    ASSERT_NE(std::find(queue.begin(), queue.end(), fleeing), queue.end()) << "never queued";
    const int cost = -fleeing->PaymentDue();
    ASSERT_GT(cost, 0);
    const int cash = c.cash >= 0 ? c.cash : cost / 2;
    game.Model().GetScoreBoard()->GetScoring()->SetTotal(cash);
    const int taken = c.shownPart == 2 ? cost : c.shownPart == 1 ? cash : 0;
    fleeing->SetEnergy(0);
    fleeing->SetState(TBrellumCustomer::kStatePanic);
    std::weak_ptr<TBrellumCustomer> gone = fleeing;
    fleeing.reset();
    std::string shown;
    for (int ms = 0; ms < 30000 && shown.empty(); ms += TGame::kUpdatePeriodMs) {
      Step();
      for (const auto& text : game.Model().GetFloatingTexts())
        if (std::string said = text->GetText()->GetString().c_str(); said.find("Bye!") != std::string::npos)
          shown = said;
    }
    ASSERT_FALSE(shown.empty()) << "no \"Bye!\" floated up";
    EXPECT_EQ(game.GetScore(), cash - taken);
    if (taken > 0) {
      EXPECT_NE(shown.find(">-" + std::to_string(taken) + "<br>"), std::string::npos) << shown;
    } else {
      EXPECT_EQ(shown.find('-'), std::string::npos) << shown;
      EXPECT_EQ(shown.find("<br>"), std::string::npos) << "no amount line: " << shown;
    }
    manager_->PopModal();
    Step();
  }
}

// A customer who gives up in the line says goodbye over itself, as it turns to go, wherever it
// stands in the line: once it is gone, the one behind moves up into its place, and a word
// started there would float over that one instead.
TEST_F(ScoringFlowTest, AWalkOutSaysGoodbyeOverTheOneWhoGivesUp) {
  SayByeWhenLeaving();
  // Joggers drawn 40 x 80 from their top-left corner, as the game's customers are drawn.
  for (const char* state : {"stand/idle1", "stand/angry1", "stand/panic1", "stand/idle0", "stand/runaway1",
                            "stand/runaway2"})
    for (const char* layer : {"_l0", "_l1"})
      AddAnimation(std::string("images/characters/customers/jogger/") + state + layer + ".xml", 4, 40, 80);
  const std::string three = CustomerEntry("Jogger") + CustomerEntry("Jogger") + CustomerEntry("Jogger");
  for (const size_t place : {size_t{0}, size_t{1}, size_t{2}}) {
    SCOPED_TRACE("place " + std::to_string(place) + " in the line");
    AddFile(LevelFile(1, 2), StoryLevel(100, 300, three));
    TGame& game = StartLevel(1, 2);
    StartPlay();
    const auto& queue = game.Model().GetWaitingLine()->GetQueue();
    ASSERT_TRUE(StepUntil([&] { return queue.size() == 3; }));
    const std::shared_ptr<TBrellumCustomer> leaver = *std::next(queue.begin(), static_cast<std::ptrdiff_t>(place));
    const TRect stood = leaver->TBrellumStateAnim::GetBounds(0);
    leaver->SetEnergy(0);
    leaver->SetState(TBrellumCustomer::kStatePanic);
    TMovingParticle* bye = nullptr;
    for (int ms = 0; ms < 30000 && !bye; ms += TGame::kUpdatePeriodMs) {
      Step();
      for (const auto& text : game.Model().GetFloatingTexts())
        if (text->GetText() && std::string(text->GetText()->GetString().c_str()).find("Bye!") != std::string::npos)
          bye = text.get();
    }
    ASSERT_NE(bye, nullptr) << "no \"Bye!\" floated up";
    const TGamePoint start = bye->GetPosition();
    EXPECT_LE(std::abs(start.x - (stood.left + stood.right) / 2), 2)
        << "the word starts at x " << start.x << ", the one who gives up stood at " << stood.left << " to "
        << stood.right;
    for (const auto& other : game.Model().GetCustomers())
      if (other != leaver && other->IsVisible()) {
        const TRect there = other->TBrellumStateAnim::GetBounds(0);
        EXPECT_FALSE(there.left <= start.x && start.x < there.right)
            << "the word starts at x " << start.x << ", over another customer at " << there.left << " to "
            << there.right;
      }
    manager_->PopModal();
    Step();
  }
}

TEST_F(ScoringFlowTest, AnEndlessGoalAlwaysGrowsSoEachRaiseHappensOnce) {
  // 100 x 1.5 rounds back down to 100 on the board, and a factor of 1 or less (or one left
  // out) never grows the goal: each would raise the level again on every update.
  for (const char* factor : {"1.5", "1.0", "0"}) {
    SCOPED_TRACE(factor);
    const std::string level =
        std::string("Level = { LevelScore = { nScorePass = 100 }, Kesh = { Objects = { Kesh = 'Kesh' } },"
                    " CustomerEntry = { Objects = { ") + CustomerEntry("Jogger") + " } },"
        " EndlessSettings = { nCreationTimeMlls = 100000, nMinGuestCount = 1, nMaxGuestCount = 1,"
        " fScorePercentage = " + factor + " },"
        " CustomerAlloc = { Objects = { Jogger = 1 } } }\n" + kLevelScreen;
    AddFile("scripts/definitions/levels/arcade1.lua", level);
    TGame& game = StartLevel(1, 1, true);
    StartPlay();
    AddPoints(game, 100);
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(game.Model().GetLevel(), 2);
    EXPECT_EQ(game.Model().GetScoreBoard()->GetGoal(), 200);
  }
}

}  // namespace
}  // namespace gym_test
