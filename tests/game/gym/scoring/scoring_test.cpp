// Scoring: chains and their bonus, the total's floor, the statistics each service counts,
// the score text's look; the scoreboard's goals, goal switching and celebration flags, and
// the customer gauge.

#include "game/gym/scoring/scoring.h"

#include <gtest/gtest.h>

#include "core/script/game_state.h"
#include "core/script/game_state_host.h"
#include "core/sprite/text_sprite.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/scoring/score_board.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/sprite/game_sprite_fixture.h"

namespace {

class ScoringTest : public game_sprite_test::GameSpriteTest {
 protected:
  std::shared_ptr<TScoring> MakeScoring(float bonus) {
    auto scoring = TScoring::Create(nullptr, 505, 416, 65);
    scoring->SetChainingBonus(bonus);
    return scoring;
  }
};

TEST_F(ScoringTest, ChainsAddTheirBonusAndNeutralTypesKeepThem) {
  auto scoring = MakeScoring(10.7f);  // the bonus counts whole points only
  struct Step {
    int points, type, added;
    const char* chain;
  };
  const Step steps[] = {
      {25, 4, 25, ""},    {25, 4, 35, " x2"}, {5, 8, 5, ""},      {25, 4, 45, " x3"}, {7, -2, 7, ""},
      {25, 4, 55, " x4"}, {25, 2, 25, ""},    {25, 4, 25, ""},    {10, -1, 10, ""},   {10, -1, 10, ""},
      {25, 9, 25, ""},    {25, 9, 35, " x2"},
  };
  int total = 0;
  for (const Step& step : steps) {
    str chain;
    EXPECT_EQ(scoring->AddScore(step.points, step.type, chain), step.added) << step.points << "/" << step.type;
    EXPECT_EQ(chain, str(step.chain)) << step.points << "/" << step.type;
    total += step.added;
    EXPECT_EQ(scoring->GetTotal(), total);
  }
}

// A loss takes what the cash holds and no more, and answers what it took: a walk-out's
// floating amount shows that.
TEST_F(ScoringTest, TotalStopsAtZeroAndALossAnswersWhatItTook) {
  auto scoring = MakeScoring(0);
  str chain;
  EXPECT_EQ(scoring->AddScore(30, -1, chain), 30);
  EXPECT_EQ(scoring->AddScore(-75, -1, chain), -30);
  EXPECT_EQ(scoring->GetTotal(), 0);
  EXPECT_EQ(scoring->AddScore(-75, -1, chain), 0);
  EXPECT_EQ(scoring->GetTotal(), 0);
  EXPECT_EQ(scoring->AddScore(20, -1, chain), 20);
  EXPECT_EQ(scoring->GetTotal(), 20);
  EXPECT_EQ(scoring->AddScore(-5, -1, chain), -5);
  EXPECT_EQ(scoring->GetTotal(), 15);
}

// The game-state store without a script state, for the statistics the scoreboard counts;
// the store is shut down and the earlier host put back when the scope ends.
class GameStateScope {
 public:
  GameStateScope() : previous_(platform::Service<TGameStateHost>::Install(&host_)) {}
  ~GameStateScope() {
    TGameState::Shutdown();
    platform::Service<TGameStateHost>::Install(previous_);
  }

 private:
  class NoScriptHost : public TGameStateHost {
    lua_State* GetScriptState() override { return nullptr; }
    float GetMasterVolume() override { return 1; }
    void SetMasterVolume(float) override {}
  } host_;
  TGameStateHost* previous_;
};

TEST_F(ScoringTest, ServicesAndChainsCountTheirStatistics) {
  const GameStateScope scope;
  TGameState* state = TGameState::GetGameState();
  ASSERT_NE(state, nullptr);
  auto scoring = MakeScoring(0);
  str chain;
  for (int type : {2, 4, 9, 9, 10, 13, 13, 13, 12}) scoring->AddScore(1, type, chain);
  EXPECT_EQ(state->GetState("TowelGiven"), str("1"));
  EXPECT_EQ(state->GetState("WaterGiven"), str("1"));
  EXPECT_EQ(state->GetState("BrokenRepaired"), str("2"));
  EXPECT_EQ(state->GetState("BrokenRequestChain"), str("1"));
  EXPECT_EQ(state->GetState("TvAnswered"), str("1"));
  EXPECT_EQ(state->GetState("JuiceGiven"), str("3"));
  EXPECT_EQ(state->GetState("JuiceRequestChainingChain"), str("2"));
}

// Each item the scoreboard can tell by its score type is counted as given, and its chains,
// from its row: a new row needs no case of its own here.
TEST_F(ScoringTest, EveryItemScoringUnderItsOwnTypeIsCountedFromItsRow) {
  const GameStateScope scope;
  TGameState* state = TGameState::GetGameState();
  ASSERT_NE(state, nullptr);
  int counted = 0;
  for (const TItemKindInfo& item : AllItemKinds()) {
    if (ItemKindOfScoreType(item.scoreType) != &item) continue;
    SCOPED_TRACE(item.name);
    ++counted;
    auto scoring = MakeScoring(0);
    str chain;
    for (int i = 0; i < 3; ++i) scoring->AddScore(1, item.scoreType, chain);
    ASSERT_NE(item.givenStatistic, nullptr);
    EXPECT_EQ(state->GetState(str(item.givenStatistic + 2)), str("3"));
    if (item.chainStatistic) EXPECT_EQ(state->GetState(str(item.chainStatistic + 2)), str("2"));
  }
  EXPECT_GT(counted, 0);
}

TEST_F(ScoringTest, ScoreTextOutlineFollowsTheTotal) {
  EXPECT_EQ(TScoring::FormatTotal(0), str("<outline color=\"410516\" size=\"2\">$0</outline>"));
  EXPECT_EQ(TScoring::FormatTotal(1), str("<outline color=\"46380a\" size=\"2\">$1</outline>"));
  auto scoring = MakeScoring(0);
  ASSERT_NE(scoring->GetText(), nullptr);
  EXPECT_TRUE(scoring->GetText()->IsVisible());
  EXPECT_EQ(scoring->GetText()->GetTarget(), (TGamePoint{416, 65}));
  EXPECT_FLOAT_EQ(scoring->GetTextColor().r, 0.87f);
  str chain;
  scoring->AddScore(1, -1, chain);
  scoring->UpdateText(20);
  EXPECT_FLOAT_EQ(scoring->GetTextColor().r, 0.94f);
}

class ScoreBoardTest : public ScoringTest {
 protected:
  std::shared_ptr<TScoreBoard> MakeBoard(int goal, int expert) {
    auto board = TScoreBoard::Create(503, 1, 2);
    board->Init(503);
    board->SetExpertGoal(expert);
    board->SetGoal(goal);
    return board;
  }
};

TEST_F(ScoreBoardTest, GoalsRoundDownToHundreds) {
  auto board = MakeBoard(1250, 3000);
  EXPECT_EQ(board->GetGoal(), 1200);
  EXPECT_EQ(board->GetScoring()->GetGoal(), 1200);
  EXPECT_EQ(board->GetGoalValue()->GetText(), str("$1200"));
  board->SetGoal(99);
  EXPECT_EQ(board->GetGoal(), 0);
  board->SetExpertGoal(1250);
  EXPECT_EQ(board->GetExpertGoal(), 1250);
  EXPECT_EQ(board->GetScoring()->GetExpertGoal(), 1250);
}

TEST_F(ScoreBoardTest, JumpingPastTheExpertGoalCelebratesOnlyThat) {
  auto board = MakeBoard(1000, 2000);
  str chain;
  board->AddScore(2500, -1, chain);
  EXPECT_TRUE(board->HasPlayedExpertEffect());
  EXPECT_FALSE(board->HasPlayedGoalEffect());
  EXPECT_FALSE(board->IsShowingExpertGoal()) << "the label is not switched by that step";
}

TEST_F(ScoreBoardTest, ReachingTheGoalShowsTheExpertGoalAndLossesSwitchBack) {
  auto board = MakeBoard(1000, 2000);
  str chain;
  board->AddScore(1000, -1, chain);
  EXPECT_TRUE(board->HasPlayedGoalEffect());
  EXPECT_FALSE(board->HasPlayedExpertEffect());
  EXPECT_TRUE(board->IsShowingExpertGoal());
  EXPECT_EQ(board->GetGoalValue()->GetText(), str("$2000"));
  board->AddScore(-1, -1, chain);
  EXPECT_FALSE(board->IsShowingExpertGoal());
  EXPECT_EQ(board->GetGoalValue()->GetText(), str("$1000"));
  board->SetScore(0);
  EXPECT_EQ(board->GetScore(), 0);
}

TEST_F(ScoreBoardTest, GaugeFramesNeverDivideByZero) {
  struct Case {
    int customers, waiting, frames, frame;
  };
  const Case cases[] = {{10, 10, 9, 0}, {10, 5, 9, 4}, {10, 0, 9, 9}, {3, 1, 9, 6}, {0, 0, 9, 0}, {5, 2, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(TScoreBoard::GaugeFrame(c.customers, c.waiting, c.frames), c.frame)
        << c.customers << " " << c.waiting << " " << c.frames;
  auto board = MakeBoard(100, 200);
  board->SetCustomerCount(0);
  board->Update(20);  // a story level without customers
}

TEST_F(ScoreBoardTest, DisplayPartsAndUpgradeLayout) {
  auto board = MakeBoard(500, 900);
  EXPECT_EQ(board->GetLevelNumber()->GetText(), str("1.2"));
  board->SetLevel(3, 7);
  EXPECT_EQ(board->GetLevelNumber()->GetText(), str("3.7"));
  EXPECT_NE(board->GetGauge(), nullptr) << "a story level shows the gauge";
  EXPECT_EQ(board->GetEndlessCounter(), nullptr);
  board->ShowScore(false);
  EXPECT_FALSE(board->GetScoring()->GetText()->IsVisible());
  EXPECT_EQ(board->GetScoring()->GetText()->GetParent(), board.get()) << "the score text hangs on the board";
  board->LayoutForUpgrade();
  EXPECT_TRUE(board->GetCashBlock()->IsVisible());
  EXPECT_FLOAT_EQ(board->GetCashBlock()->GetSpec().transform.At(2, 0), 340.0f);
}

}  // namespace
