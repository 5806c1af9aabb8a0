// The disaster schedule: how a level's schedule text reads, and how its clock and roll
// decide when a disaster strikes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/gym/showers/disaster.h"

namespace {

TEST(DisasterSchedule, ReadsPairsOfSecondsAndChances) {
  struct Case {
    const char* text;
    std::vector<int> times;
    std::vector<int> chances;
  } const cases[] = {
      {"20,0.5", {20000}, {50}},
      {"30,0.25,60,1", {30000, 60000}, {25, 100}},
      {"20,0.5,", {20000}, {50}},          // a trailing comma opens no pair
      {"", {}, {}},                        // no schedule
      {"20", {}, {}},                      // no comma: no pair
      {"10,0.333", {10000}, {33}},         // the percentage is truncated
      {" 5 ,abc", {5000}, {0}},            // what does not read as a number reads 0
      {"3000000,1", {2147483647}, {100}},  // beyond the int range: stops at the top
  };
  for (const Case& c : cases) {
    std::vector<int> times;
    std::vector<int> chances;
    ParseDisasterSchedule(c.text, &times, &chances);
    EXPECT_EQ(times, c.times) << c.text;
    EXPECT_EQ(chances, c.chances) << c.text;
  }
}

TEST(DisasterSchedule, OnlyTheFirstPairIsArmed) {
  TDisaster disaster("20,0.5,40,1");
  EXPECT_EQ(disaster.GetTriggerTime(), 20000);
  EXPECT_EQ(disaster.GetChance(), 50);
  EXPECT_EQ(disaster.GetElapsed(), 0);
  EXPECT_FALSE(disaster.IsActive());
}

TEST(DisasterSchedule, ACertainChanceStrikesWhenItsTimeIsReachedAndRearms) {
  TDisaster disaster("2,1");
  disaster.Update(1999);
  EXPECT_FALSE(disaster.CheckTrigger());
  EXPECT_EQ(disaster.GetElapsed(), 1999);  // not reached: the clock runs on
  disaster.Update(1);
  EXPECT_TRUE(disaster.CheckTrigger());
  EXPECT_EQ(disaster.GetElapsed(), 0);
  EXPECT_EQ(disaster.GetTriggerTime(), 2000);  // the first pair again
}

TEST(DisasterSchedule, AZeroChanceRearmsWithoutStriking) {
  TDisaster disaster("1,0");
  for (int round = 0; round < 3; ++round) {
    disaster.Update(1000);
    EXPECT_FALSE(disaster.CheckTrigger());
    EXPECT_EQ(disaster.GetElapsed(), 0) << round;
  }
}

TEST(DisasterSchedule, AnEmptyScheduleNeverStrikesAndItsClockNeverWraps) {
  TDisaster disaster("");
  for (int i = 0; i < 4; ++i) disaster.Update(2000000000);
  EXPECT_EQ(disaster.GetElapsed(), 2147483647);
  EXPECT_FALSE(disaster.CheckTrigger());
}

TEST(DisasterSchedule, ARollBelowTheChanceStrikes) {
  // Half the rolls of the C generator fall below 50: over many rounds both outcomes occur.
  std::srand(7);
  TDisaster disaster("1,0.5");
  int struck = 0;
  for (int round = 0; round < 200; ++round) {
    disaster.Update(1000);
    struck += disaster.CheckTrigger() ? 1 : 0;
  }
  EXPECT_GT(struck, 50);
  EXPECT_LT(struck, 150);
}

TEST(DisasterSchedule, DroppingATriggerStartsTheClockAgain) {
  TDisaster disaster("5,1");
  disaster.Update(4000);
  disaster.DropTrigger();
  EXPECT_EQ(disaster.GetElapsed(), 0);
  disaster.Update(4999);
  EXPECT_FALSE(disaster.CheckTrigger());
  disaster.Update(1);
  EXPECT_TRUE(disaster.CheckTrigger());
}

}  // namespace
