// Plays every story level of the first gym and its endless level with the bot and prints,
// once all have been played, one table: per level the score, pass and expert goals,
// customers served and lost, won or lost, the simulated seconds the level took (for the
// endless level: how long it lasted) and the goal raises of endless play; then a summary.
// Run it from the build folder: bin/bot_table (--gtest_filter=*Level/3 plays one level;
// the parameter is the level, 0 the endless one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

struct PlayedLevel {
  int level = 0;  // 0: the endless level
  LevelResult result;
};

std::vector<PlayedLevel>& PlayedLevels() {
  static std::vector<PlayedLevel> levels;
  return levels;
}

// Prints the table after the last level, in story order with the endless level last.
class TablePrinter : public testing::Environment {
 public:
  void TearDown() override {
    std::vector<PlayedLevel> levels = PlayedLevels();
    if (levels.empty()) return;
    const auto order = [](int level) { return level == 0 ? StoryDays() + 1 : level; };
    std::sort(levels.begin(), levels.end(),
              [&](const PlayedLevel& a, const PlayedLevel& b) { return order(a.level) < order(b.level); });
    std::printf("\n");
    BotBench::PrintHeader();
    int storyLevels = 0, storyWins = 0;
    for (const PlayedLevel& played : levels) {
      BotBench::PrintRow(played.result);
      if (played.level == 0) continue;
      ++storyLevels;
      if (played.result.won) ++storyWins;
    }
    if (storyLevels > 0) std::printf("story levels won: %d of %d\n", storyWins, storyLevels);
    for (const PlayedLevel& played : levels) {
      if (played.level != 0) continue;
      const LevelResult& r = played.result;
      std::printf("endless play %s after %d:%02d simulated, the goal raised %d times\n",
                  r.ended ? "was lost" : "was still going", r.simulatedMs / 60000, r.simulatedMs / 1000 % 60,
                  r.endlessGoalRaises);
    }
  }
};

testing::Environment* const kTablePrinter = testing::AddGlobalTestEnvironment(new TablePrinter);

class BotTable : public BotBench, public testing::WithParamInterface<int> {};

TEST_P(BotTable, Level) {
  const LevelResult result = Play(GetParam());
  PlayedLevels().push_back({GetParam(), result});
  RecordProperty("score", result.score);
  EXPECT_GT(result.passGoal, 0) << result.name;
}

INSTANTIATE_TEST_SUITE_P(FirstGym, BotTable, testing::Range(0, StoryDays() + 1));

}  // namespace
}  // namespace game_bot
