// Plays every story level of the first gym and its endless level (five simulated minutes)
// with the bot and prints one line per level: score, pass and expert goals, customers
// served and lost, won or lost. Run it from the build folder: bin/bot_table
// (--gtest_filter=*Level/3 plays one level; the parameter is the level, 0 the endless one).
#include <gtest/gtest.h>

#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

class BotTable : public BotBench, public testing::WithParamInterface<int> {};

TEST_P(BotTable, Level) {
  const LevelResult result = Play(GetParam());
  PrintHeader();
  PrintRow(result);
  RecordProperty("score", result.score);
  EXPECT_GT(result.passGoal, 0) << result.name;
}

INSTANTIATE_TEST_SUITE_P(FirstGym, BotTable, testing::Range(0, TGame::kLastStoryLevel + 1));

}  // namespace
}  // namespace game_bot
