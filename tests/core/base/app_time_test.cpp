#include "core/base/app_time.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/support/headless_env.h"

TEST(AppTimeTest, FollowsTheOperatingSystemClockByDefault) {
  test_support::TestOs().SetTimeMs(1234);
  EXPECT_EQ(AppTimeMs(), 1234);
  test_support::TestOs().AdvanceMs(66);
  EXPECT_EQ(AppTimeMs(), 1300);
}

TEST(AppTimeTest, InstalledSourceTakesOverUntilCleared) {
  test_support::TestOs().SetTimeMs(10);
  SetAppTimeSource([] { return 777; });
  EXPECT_EQ(AppTimeMs(), 777);
  SetAppTimeSource(nullptr);
  EXPECT_EQ(AppTimeMs(), 10);
}

TEST(AppTimeTest, ArithmeticWrapsInsteadOfOverflowing) {
  EXPECT_EQ(TimeAdd(INT_MAX, 1), INT_MIN);
  EXPECT_EQ(TimeDiff(INT_MIN, INT_MAX), 1);
  EXPECT_EQ(TimeDiff(INT_MAX, INT_MIN), -1);
  EXPECT_EQ(TimeDiff(100, 350), -250);
}
