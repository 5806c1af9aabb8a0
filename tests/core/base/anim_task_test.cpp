#include "core/base/anim_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/base/clock.h"
#include "tests/core/base/manual_app_time.h"

namespace {

// Records the time of every firing; an optional hook runs inside Fire.
class RecordingTask : public TAnimTask {
 public:
  explicit RecordingTask(TClock* clock = nullptr) : TAnimTask(clock) {}

  std::vector<int32_t> fires;
  std::function<bool(RecordingTask&)> onFire;

  bool Fire() override {
    fires.push_back(GetTime());
    return onFire ? onFire(*this) : true;
  }
};

}  // namespace

TEST(AnimTaskTest, NewTaskIsDueAtOnce) {
  ManualAppTime time(1000);
  RecordingTask task;
  EXPECT_TRUE(task.IsDue(kIdlePass));
  EXPECT_EQ(task.GetTimeSinceDue(), 0);
}

TEST(AnimTaskTest, StoppedTaskIsNeverDue) {
  ManualAppTime time(1000);
  RecordingTask task;
  task.SetFramePass(true);
  task.Stop();
  EXPECT_EQ(task.GetTimeSinceDue(), -1);
  for (int32_t step : {0, 1, 5000, 100000}) {
    time.Advance(step);
    EXPECT_FALSE(task.IsDue(kIdlePass));
    EXPECT_FALSE(task.IsDue(kFramePass));
  }
}

TEST(AnimTaskTest, FramePassAnswersTheFramePassFlag) {
  ManualAppTime time;
  RecordingTask task;
  task.Schedule(10, true, true, false);
  time.Advance(50);
  EXPECT_TRUE(task.IsDue(kIdlePass));
  EXPECT_FALSE(task.IsDue(kFramePass));
  task.SetFramePass(true);
  EXPECT_TRUE(task.IsDue(kFramePass));
}

TEST(AnimTaskTest, ScheduleCountsFromDueTimeOrFromNow) {
  ManualAppTime time(1000);
  RecordingTask task;  // due at 1000
  time.Set(1030);
  task.Schedule(100, true, false, false);
  EXPECT_EQ(task.GetDueTime(), 1100);
  EXPECT_EQ(task.GetPeriod(), 100);
  task.Schedule(100, false, true, false);
  EXPECT_EQ(task.GetDueTime(), 1130);
  EXPECT_EQ(task.GetPeriod(), 0);
  task.Stop();
  task.Schedule(50, true, false, false);  // a stopped task counts from now
  EXPECT_EQ(task.GetDueTime(), 1080);
}

TEST(AnimTaskTest, IsDueComparesBySignedDifferenceAcrossTheWrap) {
  ManualAppTime time(INT32_MAX - 5);
  RecordingTask task;
  task.Schedule(20, true, true, false);  // due just past the wrap
  EXPECT_FALSE(task.IsDue(kIdlePass));
  time.Advance(19);
  EXPECT_FALSE(task.IsDue(kIdlePass));
  time.Advance(1);
  EXPECT_TRUE(task.IsDue(kIdlePass));
}

TEST(AnimTaskTest, LatePassFiresOnceAndRearmsFromNow) {
  ManualAppTime time(0);
  RecordingTask task;
  task.Schedule(20, true, true, false);
  time.Set(20 + 35);
  ASSERT_TRUE(task.IsDue(kIdlePass));
  EXPECT_TRUE(task.Run());
  EXPECT_EQ(task.fires.size(), 1u);
  EXPECT_EQ(task.GetDueTime(), 55 + 20);
}

TEST(AnimTaskTest, CatchUpRunsEveryMissedPeriod) {
  struct Case {
    const char* name;
    int32_t overdue;
    bool catchUp;
    size_t fires;
    int32_t nextDueAfterNow;
  };
  const Case cases[] = {
      {"350 late, catching up", 350, true, 4, 50},
      {"350 late, no catch-up", 350, false, 1, -250},
      {"exactly on time", 0, true, 1, 100},
      {"1000 late still catches up", 1000, true, 10, 0},
      {"1500 late restarts from now", 1500, true, 1, 100},
  };
  for (const Case& c : cases) {
    ManualAppTime time(10000);
    RecordingTask task;
    task.Schedule(100, true, false, c.catchUp);  // due at 10100
    const int32_t now = 10100 + c.overdue;
    time.Set(now);
    EXPECT_TRUE(task.Run()) << c.name;
    EXPECT_EQ(task.fires.size(), c.fires) << c.name;
    EXPECT_EQ(task.GetDueTime(), now + c.nextDueAfterNow) << c.name;
  }
}

TEST(AnimTaskTest, CatchUpStopsWhenFireEndsTheTask) {
  ManualAppTime time(0);
  RecordingTask task;
  task.Schedule(100, true, false, true);
  task.onFire = [](RecordingTask& t) { return t.fires.size() < 2; };
  time.Set(100 + 350);
  EXPECT_FALSE(task.Run());
  EXPECT_EQ(task.fires.size(), 2u);
}

TEST(AnimTaskTest, WhatFireSetsStays) {
  ManualAppTime time(0);
  RecordingTask stopper;
  stopper.Schedule(10, true, true, true);
  stopper.onFire = [](RecordingTask& t) { t.Stop(); return true; };
  time.Set(500);
  EXPECT_TRUE(stopper.Run());
  EXPECT_EQ(stopper.fires.size(), 1u);
  EXPECT_FALSE(stopper.IsScheduled());

  RecordingTask rescheduler;
  rescheduler.Schedule(10, true, true, false);
  rescheduler.onFire = [](RecordingTask& t) { t.Schedule(250, false, true, false); return true; };
  time.Set(600);
  rescheduler.Run();
  EXPECT_EQ(rescheduler.GetDueTime(), 850);
  EXPECT_EQ(rescheduler.GetPeriod(), 0);
}

TEST(AnimTaskTest, OneShotWithCatchUpFiresOnce) {
  ManualAppTime time(0);
  RecordingTask task;
  task.Schedule(10, false, false, true);
  time.Set(400);
  EXPECT_TRUE(task.Run());
  EXPECT_EQ(task.fires.size(), 1u);
}

TEST(AnimTaskTest, RunsOnItsOwnClock) {
  ManualAppTime time(7000);
  TClock clock;
  clock.Start();
  RecordingTask task(&clock);
  EXPECT_EQ(task.GetDueTime(), 0);
  task.Schedule(20, true, true, false);
  time.Advance(15);
  EXPECT_FALSE(task.IsDue(kIdlePass));
  clock.Pause();
  time.Advance(1000);
  EXPECT_FALSE(task.IsDue(kIdlePass));  // a paused clock holds the task back
  clock.Start();
  time.Advance(5);
  EXPECT_TRUE(task.IsDue(kIdlePass));
  EXPECT_EQ(task.GetTime(), 20);
}

TEST(AnimTaskTest, SetClockCarriesTheOffsetFromTheDueTime) {
  ManualAppTime time(5000);
  RecordingTask fresh;  // due now on the application time
  TClock clock;
  clock.Start();
  time.Advance(100);
  clock.SetTime(300);
  fresh.SetClock(&clock);
  EXPECT_EQ(fresh.GetDueTime(), 300 - 100);  // it was 100 ms overdue and stays so

  RecordingTask pending;
  pending.Schedule(1, true, true, false);  // due 1 ms from now
  pending.SetClock(&clock);
  EXPECT_TRUE(pending.IsScheduled());
  EXPECT_EQ(pending.GetDueTime(), 301);

  RecordingTask stopped;
  stopped.Stop();
  stopped.SetClock(&clock);
  EXPECT_FALSE(stopped.IsScheduled());
  stopped.SetClock(nullptr);
  EXPECT_FALSE(stopped.IsScheduled());
}
