// The scoreboard in a loaded fixture level: the chain bonus from the level's tuning, the
// celebration effects played once through the level's effect map, and none in an endless
// level, whose counter shows the lives.

#include <gtest/gtest.h>

#include "core/sprite/text_sprite.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/level/game.h"
#include "game/gym/model/level_support.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/scoring/scoring.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class ScoreBoardLevelTest : public GymTest {};

TEST_F(ScoreBoardLevelTest, ChainBonusComesFromTheLevelsTuning) {
  TGame& game = StartLevel(1, 1);
  auto board = game.Model().GetScoreBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_FLOAT_EQ(board->GetScoring()->GetChainingBonus(), 21.0f);
  str chain;
  EXPECT_EQ(board->AddScore(5, 4, chain), 5);
  EXPECT_EQ(board->AddScore(5, 4, chain), 26);
  EXPECT_EQ(chain, str(" x2"));
}

TEST_F(ScoreBoardLevelTest, EachGoalIsCelebratedOnce) {
  TGame& game = StartLevel(1, 1);  // pass 100, expert 300
  auto board = game.Model().GetScoreBoard();
  str chain;
  const int32_t before = TSpecialEffectMap::GetIdCounter();
  board->AddScore(100, -1, chain);
  const int32_t afterGoal = TSpecialEffectMap::GetIdCounter();
  EXPECT_GT(afterGoal, before) << "the goal effect played";
  board->AddScore(10, -1, chain);
  EXPECT_EQ(TSpecialEffectMap::GetIdCounter(), afterGoal) << "not again";
  board->AddScore(200, -1, chain);
  const int32_t afterExpert = TSpecialEffectMap::GetIdCounter();
  EXPECT_GT(afterExpert, afterGoal);
  board->AddScore(-300, -1, chain);
  board->AddScore(300, -1, chain);
  EXPECT_EQ(TSpecialEffectMap::GetIdCounter(), afterExpert) << "each effect plays once a level";
}

TEST_F(ScoreBoardLevelTest, EndlessLevelsPlayNoGoalEffectsAndCountLives) {
  TGame& game = StartLevel(1, 1, true);
  // Under the intro card, before play, the walk-out count already says how many are left.
  auto board = game.Model().GetScoreBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->GetEndlessCounter(), nullptr);
  ASSERT_GT(game.Model().GetEndlessLives(), 0);
  EXPECT_EQ(board->GetEndlessCounter()->GetText(), str::Format("%d", game.Model().GetEndlessLives()));
  StartPlay();
  EXPECT_EQ(board->GetGauge(), nullptr);
  const int32_t before = TSpecialEffectMap::GetIdCounter();
  str chain;
  board->AddScore(board->GetExpertGoal() + 1000, -1, chain);
  EXPECT_EQ(TSpecialEffectMap::GetIdCounter(), before);
  EXPECT_TRUE(board->HasPlayedExpertEffect()) << "the flag is set all the same";
  // Endless play has no days: the first cell counts goal rounds, the middle one walk-outs.
  EXPECT_EQ(board->GetLevelHeader()->GetText(), level_support::Text(str("hud.label.round")));
  EXPECT_EQ(board->GetLevelNumber()->GetText(), str::Format("%d", board->GetLevel()));
  EXPECT_EQ(board->GetCounterLabel()->GetText(), level_support::Text(str("hud.label.lives")));
  Step();
  EXPECT_EQ(board->GetEndlessCounter()->GetText(), str::Format("%d", game.Model().GetEndlessLives()));
}

}  // namespace
}  // namespace gym_test
