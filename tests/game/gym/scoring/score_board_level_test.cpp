// The scoreboard in a loaded fixture level: the chain bonus from the level's tuning, the
// celebration effects played once through the level's effect map, and none in an endless
// level, whose counter shows the lives; the middle cell's count and figures.

#include <gtest/gtest.h>

#include "core/render/texture.h"
#include "core/render/texture.h"
#include "core/sprite/text_sprite.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/effects/text_special_effect.h"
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
  board->AddScore(10, -1, chain);
  EXPECT_EQ(TSpecialEffectMap::GetIdCounter(), afterExpert) << "each effect plays once while its goal stands";
}

// The goal counts at the day's end: cash that walk-outs take back under a goal already
// reached is said across the gym, once, as the goal was; reaching it again says so again.
TEST_F(ScoreBoardLevelTest, FallingBackUnderAReachedGoalIsSaidOnce) {
  const std::string assets = SupportFolder() + "/../../../../assets/";
  for (const char* script : {TScoreBoard::kGoalEffect, TScoreBoard::kGoalLostEffect})
    AddFile(std::string("scripts/") + script, ReadWholeFile(assets + "scripts/" + script));
  TGame& game = StartLevel(1, 1);  // pass 100, expert 300
  StartPlay();
  auto board = game.Model().GetScoreBoard();
  const str reached = level_support::Text(str("fx.goalreached"));
  const str lost = level_support::Text(str("fx.goallost"));
  const auto said = [&] {
    std::vector<str> texts;
    for (const auto& [id, piece] : game.Model().GetSpecialEffects().GetEffects())
      if (const auto* text = dynamic_cast<const TTextSpecialEffect*>(piece.get())) texts.push_back(text->text_);
    game.Model().GetSpecialEffects().Clear();
    return texts;
  };
  str chain;
  board->AddScore(120, -1, chain);
  EXPECT_EQ(said(), std::vector<str>{reached});
  board->AddScore(-10, -1, chain);  // still at the goal
  EXPECT_TRUE(said().empty());
  board->AddScore(-30, -1, chain);  // a walk-out's cost takes it under
  EXPECT_EQ(said(), std::vector<str>{lost});
  EXPECT_EQ(board->GetGoalValue()->GetText(), str("$100"));
  board->AddScore(-30, -1, chain);
  EXPECT_TRUE(said().empty()) << "said once";
  board->AddScore(100, -1, chain);
  EXPECT_EQ(said(), std::vector<str>{reached}) << "back at the goal";
}

// Under a goal never reached, a loss says nothing.
TEST_F(ScoreBoardLevelTest, ALossUnderAGoalNeverReachedSaysNothing) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto board = game.Model().GetScoreBoard();
  str chain;
  board->AddScore(90, -1, chain);
  const int32_t before = TSpecialEffectMap::GetIdCounter();
  board->AddScore(-50, -1, chain);
  EXPECT_EQ(TSpecialEffectMap::GetIdCounter(), before);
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

// The middle cell of a story day says one thing: how many of the day's customers have
// arrived. Its label says so (as its gauge fills), and its count reads "n / all"; no row of
// figures suggests a number of its own.
TEST_F(ScoreBoardLevelTest, AStoryDaysMiddleCellCountsItsArrivals) {
  TGame& game = StartLevel(1, 1);  // two customers, the second two seconds after the first
  auto board = game.Model().GetScoreBoard();
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->GetArrivedCount(), nullptr);
  EXPECT_EQ(board->GetCounterLabel()->GetText(), level_support::Text(str("hud.label.customers")));
  EXPECT_EQ(board->GetArrivedCount()->GetText(), str("0 / 2"));
  EXPECT_FALSE(board->GetFigures()->IsVisible());
  StartPlay();
  for (const char* count : {"1 / 2", "2 / 2"})
    EXPECT_TRUE(StepUntil([&] { return board->GetArrivedCount()->GetText() == str(count); }, 10000)) << count;
}

// In endless play the figures under the counter are the walk-outs left: each one taken dims
// a figure, from the right, as the number counts down.
TEST_F(ScoreBoardLevelTest, EndlessFiguresDimWithEachWalkOut) {
  AddPicture("images/ui/ingame/gauge01", 88, 20);
  TGame& game = StartLevel(1, 1, true);
  StartPlay();
  auto board = game.Model().GetScoreBoard();
  ASSERT_NE(board->GetFigures(), nullptr);
  ASSERT_NE(board->GetLostFigures(), nullptr);
  ASSERT_NE(board->GetFigures()->GetTexture(), nullptr);
  const int width = board->GetFigures()->GetTexture()->GetWidth();
  // A figure stands at x = 14 + 15 i of the picture.
  const auto figuresIn = [](int left, int right) {
    int count = 0;
    for (int i = 0; i < 5; ++i) count += left <= 14 + 15 * i && 14 + 15 * i < right;
    return count;
  };
  for (int left = game.Model().GetEndlessLives(); left >= 0; --left) {
    Step();
    ASSERT_EQ(board->GetEndlessCounter()->GetText(), str::Format("%d", left));
    const TSprite& lit = *board->GetFigures();
    const TSprite& lost = *board->GetLostFigures();
    const int litRight = lit.IsVisible() ? lit.GetSpec().sourceRect.right : 0;
    const int lostLeft = lost.IsVisible() ? lost.GetSpec().sourceRect.left : width;
    EXPECT_EQ(figuresIn(0, litRight), left) << left << " left";
    EXPECT_EQ(litRight, lostLeft) << "the dimmed figures start where the lit ones end";
    EXPECT_EQ(figuresIn(lostLeft, width), 5 - left) << left << " left";
    EXPECT_LT(lost.GetSpec().alpha, lit.GetSpec().alpha);
    game.Model().LoseEndlessLife();
  }
}

}  // namespace
}  // namespace gym_test
