#include "core/base/clock.h"

#include <gtest/gtest.h>

#include "tests/core/base/manual_app_time.h"

TEST(ClockTest, NewClockReadsZeroAndIsPaused) {
  ManualAppTime time(5000);
  TClock clock;
  EXPECT_TRUE(clock.IsPaused());
  EXPECT_EQ(clock.GetTime(), 0);
  time.Advance(300);
  EXPECT_EQ(clock.GetTime(), 0);
}

TEST(ClockTest, FirstStartResetsToZero) {
  ManualAppTime time(5000);
  TClock clock;
  EXPECT_EQ(clock.Start(), 0);
  EXPECT_EQ(clock.GetTime(), 0);
  time.Advance(250);
  EXPECT_EQ(clock.GetTime(), 250);
}

TEST(ClockTest, PausedSpanIsLeftOut) {
  ManualAppTime time(100);
  TClock clock;
  clock.Start();
  time.Advance(500);
  EXPECT_FALSE(clock.Pause());
  time.Advance(300);
  EXPECT_EQ(clock.GetTime(), 500);
  EXPECT_EQ(clock.Start(), 300);
  time.Advance(200);
  EXPECT_EQ(clock.GetTime(), 700);
}

TEST(ClockTest, PausingTwiceChangesNothing) {
  ManualAppTime time;
  TClock clock;
  clock.Start();
  time.Advance(40);
  EXPECT_FALSE(clock.Pause());
  time.Advance(60);
  EXPECT_TRUE(clock.Pause());
  EXPECT_EQ(clock.GetTime(), 40);
  clock.Start();
  EXPECT_EQ(clock.GetTime(), 40);
}

TEST(ClockTest, StartOnRunningClockDoesNothing) {
  ManualAppTime time;
  TClock clock;
  clock.Start();
  time.Advance(80);
  EXPECT_EQ(clock.Start(), 0);
  EXPECT_EQ(clock.GetTime(), 80);
}

TEST(ClockTest, StopThenStartCountsOnFromZero) {
  ManualAppTime time;
  TClock clock;
  clock.Start();
  time.Advance(900);
  clock.Stop();
  EXPECT_TRUE(clock.IsPaused());
  EXPECT_EQ(clock.GetTime(), 0);
  time.Advance(400);
  clock.Start();
  EXPECT_EQ(clock.GetTime(), 0);
  time.Advance(30);
  EXPECT_EQ(clock.GetTime(), 30);
}

TEST(ClockTest, SetTimeKeepsPausedState) {
  ManualAppTime time;
  TClock clock;
  clock.Start();
  EXPECT_EQ(clock.SetTime(1000), 1000);
  time.Advance(5);
  EXPECT_EQ(clock.GetTime(), 1005);
  clock.Pause();
  clock.SetTime(42);
  time.Advance(5);
  EXPECT_TRUE(clock.IsPaused());
  EXPECT_EQ(clock.GetTime(), 42);
}

TEST(ClockTest, CountsAcrossTheApplicationTimeWrap) {
  ManualAppTime time(INT32_MAX - 10);
  TClock clock;
  clock.Start();
  time.Advance(25);
  EXPECT_EQ(clock.GetTime(), 25);
}
