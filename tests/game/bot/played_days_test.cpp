// Every day of the first gym and the endless gym played once by the bot, for every check that
// follows a whole played day (see played_days.h). The checks of what the bot's play comes to
// are here: every story day can be played to its end and a careful player passes nearly all;
// the endless gym raises its goal and overruns the player in the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/bot/bot_bench.h"
#include "tests/game/bot/played_days.h"

namespace game_bot {

std::vector<int> PlayedDays() {
  std::vector<int> days{0};
  for (int level = 1; level <= StoryDays(); ++level) days.push_back(level);
  return days;
}

std::string PlayedDayName(int level) { return level == 0 ? "endless" : "day 1." + std::to_string(level); }

namespace {

std::vector<RegisteredPlayedDayCheck>& Registry() {
  static std::vector<RegisteredPlayedDayCheck> checks;
  return checks;
}

}  // namespace

bool RegisterPlayedDayCheck(std::string name, PlayedDayCheckMaker make) {
  Registry().push_back({std::move(name), std::move(make)});
  return true;
}

const std::vector<RegisteredPlayedDayCheck>& RegisteredPlayedDayChecks() { return Registry(); }

namespace {

// Every story day can be played to its end, and a careful player passes nearly all.
class StoryDaysArePassed : public PlayedDayCheck {
 public:
  void StartDay(int /*level*/) override { snackCart_ = false; }
  void Watch(TGame& game) override { snackCart_ = snackCart_ || HasStation(game, kStationSnack); }
  void EndDay(int level, const LevelResult& result) override {
    if (level == 0) return;
    EXPECT_TRUE(result.ended) << result.name;
    EXPECT_GT(result.served, 0) << result.name;
    // On a day with the snack cart, its power-ups are used.
    if (snackCart_) {
      EXPECT_GE(result.powerUps, 1) << result.name;
    }
    if (result.won) ++wins_;
  }
  void Finish() override { EXPECT_GE(wins_, 8); }

 private:
  int wins_ = 0;
  bool snackCart_ = false;  // the day played has one
};
[[maybe_unused]] const bool kStoryDaysArePassed = RegisterPlayedDayCheck(
    "a careful player passes the story's days", [] { return std::make_unique<StoryDaysArePassed>(); });

class EndlessPlayRaisesTheGoalAndEndsInALoss : public PlayedDayCheck {
 public:
  void EndDay(int level, const LevelResult& result) override {
    if (level != 0) return;
    EXPECT_GE(result.endlessGoalRaises, 1);
    EXPECT_GT(result.served, 0);
    EXPECT_TRUE(result.ended);
    EXPECT_FALSE(result.won);
    // The arrivals quicken with each goal reached: a careful player keeps up for minutes, not
    // seconds, before the gym is overrun.
    EXPECT_GE(result.simulatedMs, 4 * 60 * 1000);
    // The snack cart on the juice bar's table makes power bars here too, and they are handed out.
    EXPECT_GT(result.powerUps, 0);
  }
};
[[maybe_unused]] const bool kEndlessPlayEndsInALoss = RegisterPlayedDayCheck(
    "endless play raises the goal and ends in a loss",
    [] { return std::make_unique<EndlessPlayRaisesTheGoalAndEndsInALoss>(); });

class PlayedDaysTest : public BotBench {};

// The bot plays each day once; every registered check looks on. A failure names its check and
// its day, and the table of the days' results is printed as the level table tool prints it.
TEST_F(PlayedDaysTest, EveryCheckOfEveryDayTheBotPlays) {
  std::vector<std::pair<std::string, std::unique_ptr<PlayedDayCheck>>> checks;
  for (const RegisteredPlayedDayCheck& registered : RegisteredPlayedDayChecks())
    checks.emplace_back(registered.name, registered.make());
  ASSERT_FALSE(checks.empty());
  PrintHeader();
  for (const int level : PlayedDays()) {
    const std::string day = PlayedDayName(level);
    for (auto& [name, check] : checks) {
      SCOPED_TRACE(name + ", " + day);
      check->StartDay(level);
    }
    // A watch's own messages say what it looks at (a trace made before every decision would
    // cost more than the day's play).
    watch_ = [&](TGame& game) {
      for (auto& [name, check] : checks) check->Watch(game);
      return true;
    };
    const LevelResult result = Play(level);
    watch_ = nullptr;
    PrintRow(result);
    for (auto& [name, check] : checks) {
      SCOPED_TRACE(name + ", " + day);
      check->EndDay(level, result);
    }
    Close();
  }
  for (auto& [name, check] : checks) {
    SCOPED_TRACE(name);
    check->Finish();
  }
}

}  // namespace
}  // namespace game_bot
