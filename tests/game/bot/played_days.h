// The days the bot plays, played once for every check that follows a whole day. Playing a day
// to its end under the sanitizers takes seconds of a test run; a check that looks at the gym
// while the bot plays (where Kesh stands, what the day came to) registers here instead of
// playing the days itself, and the one played-days test (played_days_test.cpp) plays each day
// once, handing it to every registered check.
//
// A new check: a class deriving from PlayedDayCheck, registered where it is written with
//   const bool kRegistered = RegisterPlayedDayCheck("what it checks", [] { return std::make_unique<MyCheck>(); });
// Each run of the test makes a fresh check, so a check keeps what it counts in its members.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/bot/bot_bench.h"

namespace game_bot {

// The days in the order the bot plays them: the endless gym first (as a fresh profile meets it),
// then the story's days of the first gym.
std::vector<int> PlayedDays();

// How a day is named in a failure's message.
std::string PlayedDayName(int level);

class PlayedDayCheck {
 public:
  virtual ~PlayedDayCheck() = default;
  // Before the day loads.
  virtual void StartDay(int /*level*/) {}
  // Before each of the bot's decisions while the day runs (its intro and end card included).
  virtual void Watch(TGame& /*game*/) {}
  // Once the day is over (or stopped at its time limit), with what it came to.
  virtual void EndDay(int /*level*/, const LevelResult& /*result*/) {}
  // After the last day.
  virtual void Finish() {}
};

using PlayedDayCheckMaker = std::function<std::unique_ptr<PlayedDayCheck>()>;

struct RegisteredPlayedDayCheck {
  std::string name;  // the check's failures are told under it
  PlayedDayCheckMaker make;
};

// Adds a check the played days run; answers true, for a namespace-scope constant to hold.
bool RegisterPlayedDayCheck(std::string name, PlayedDayCheckMaker make);
const std::vector<RegisteredPlayedDayCheck>& RegisteredPlayedDayChecks();

}  // namespace game_bot
