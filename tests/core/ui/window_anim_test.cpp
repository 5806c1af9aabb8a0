// Window animation timers on the modal window's task list and clock.
#include <gtest/gtest.h>

#include "core/ui/window.h"
#include "core/ui/window_anim.h"
#include "tests/core/base/manual_app_time.h"
#include "tests/core/ui/window_harness.h"
#include "tests/support/log_capture.h"

namespace {

using ui_test::Own;
using ui_test::FakeModal;
using ui_test::RecordingWindow;

TEST(WindowAnimTest, TheTimerFiresOnTheModalClockUntilTheWindowSaysStop) {
  ManualAppTime time(1000);
  FakeModal modal;
  auto* window = new RecordingWindow(nullptr, "w");
  modal.AddChild(Own(window), false);
  window->animateUntil = 2;
  ASSERT_TRUE(window->StartAnimTimer(100, true, true, false));
  ASSERT_NE(window->GetAnim(), nullptr);
  EXPECT_EQ(modal.tasks.Size(), 1u);
  EXPECT_TRUE(window->StartAnimTimer(50, true, true, false));
  EXPECT_EQ(modal.tasks.Size(), 1u) << "one timer per window";

  modal.tasks.Run(kIdlePass);
  EXPECT_EQ(window->animations, 0);
  time.Advance(50);
  modal.tasks.Run(kIdlePass);
  EXPECT_EQ(window->animations, 1);

  modal.clock.Pause();
  time.Advance(500);
  modal.tasks.Run(kIdlePass);
  EXPECT_EQ(window->animations, 1) << "stands still while its modal window's clock is paused";
  modal.clock.Start();
  time.Advance(50);
  modal.tasks.Run(kIdlePass);
  EXPECT_EQ(window->animations, 2);
  EXPECT_EQ(modal.tasks.Size(), 0u) << "OnAnimate answered false";
  EXPECT_EQ(window->GetAnim(), nullptr);
}

TEST(WindowAnimTest, AModalWindowAnimatesOnItsOwnList) {
  ManualAppTime time(0);
  FakeModal modal;
  EXPECT_TRUE(modal.StartAnimTimer(10, false, true, false));
  EXPECT_EQ(modal.tasks.Size(), 1u);
}

TEST(WindowAnimTest, ADeletedWindowEndsItsTimerAtTheNextFiring) {
  ManualAppTime time(0);
  FakeModal modal;
  auto* window = new RecordingWindow(nullptr, "w");
  modal.AddChild(Own(window), false);
  window->StartAnimTimer(10, true, true, false);
  TWindowAnim* anim = window->GetAnim();
  (void)modal.RemoveChild(window);  // dropped: deleted at once
  EXPECT_EQ(anim->GetWindow(), nullptr);
  time.Advance(20);
  modal.tasks.Run(kIdlePass);
  EXPECT_EQ(modal.tasks.Size(), 0u);
}

TEST(WindowAnimTest, ATimerOutsideAnyModalWindowIsRefusedWithALogLine) {
  test_support::LogCapture log;
  TWindow loose;
  loose.SetName(str("loose"));
  EXPECT_FALSE(loose.StartAnimTimer(10, true, true, false));
  EXPECT_EQ(loose.GetAnim(), nullptr);
  EXPECT_TRUE(log.Contains("'loose' asked for an animation timer outside a modal window")) << log.Text();
}

}  // namespace
