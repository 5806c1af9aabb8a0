// The bot plays the real levels of the first gym: a careful player passes the opening
// level, a player who does nothing does not.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

class BotTest : public BotBench {};

TEST_F(BotTest, WinsTheOpeningLevelWithAPassScore) {
  const LevelResult result = Play(1);
  PrintHeader();
  PrintRow(result);
  if (std::getenv("BOT_TRACE")) PrintLog(60);
  EXPECT_TRUE(result.ended);
  EXPECT_TRUE(result.won);
  EXPECT_GE(result.score, result.passGoal);
  EXPECT_GT(result.served, 0);
}

TEST_F(BotTest, AnIdlePlayerDoesNotWinTheOpeningLevel) {
  const LevelResult result = Play(1, /*idle=*/true);
  PrintHeader();
  PrintRow(result);
  EXPECT_FALSE(result.won);
  EXPECT_LT(result.score, result.passGoal);
  EXPECT_EQ(result.served, 0);
}

}  // namespace
}  // namespace game_bot
