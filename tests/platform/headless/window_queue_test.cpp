// The message queue: retrieval order, the quit filter, paint and timer generation, and
// the difference between sent and posted messages.
#include <gtest/gtest.h>

#include "platform/api/virtual_keys.h"
#include "tests/platform/headless/window_fixture.h"

namespace window_test {
namespace {

using QueueTest = WindowLayerTest;

TEST_F(QueueTest, RetrievesPostedThenInputThenQuitThenPaintThenTimer) {
  const WindowHandle w = MakeWindow();
  ASSERT_TRUE(ws_.SetTimer(w, 7, 250));
  Clock().AdvanceMs(300);  // the timer is due
  ws_.PostQuitMessage(3);
  ws_.MoveMouse(w, 10, 10);            // input
  ws_.PostMessage(w, msg::User, 1, 0);  // posted after the input, still first out
  ws_.PostMessage(w, msg::User + 1, 2, 0);

  Message m;
  std::vector<uint32_t> order;
  while (ws_.PeekMessage(m, PeekFilter::Any) && order.size() < 10) {
    order.push_back(m.message);
    if (m.message == msg::Quit) {
      EXPECT_EQ(m.wParam, 3u);
    }
    if (m.message == msg::Paint) ws_.ValidateWindow(w);
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{msg::User, msg::User + 1, msg::MouseMove, msg::Quit, msg::Paint,
                                          msg::Timer}));
}

TEST_F(QueueTest, QuitOnlyPeekLeavesEverythingElseQueued) {
  const WindowHandle w = MakeWindow();
  Pump();
  ws_.PostMessage(w, msg::User, 0, 0);
  ws_.KeyDown('A');
  Message m;
  EXPECT_FALSE(ws_.PeekMessage(m, PeekFilter::QuitOnly));

  // A quit message posted to a window (as to a test hook's window) is found among others.
  ws_.PostMessage(w, msg::Quit, 0, 0);
  ws_.PostMessage(w, msg::User + 5, 0, 0);
  ASSERT_TRUE(ws_.PeekMessage(m, PeekFilter::QuitOnly));
  EXPECT_EQ(m.message, msg::Quit);

  ws_.PostQuitMessage(0);
  ASSERT_TRUE(ws_.PeekMessage(m, PeekFilter::QuitOnly));
  EXPECT_EQ(m.message, msg::Quit);
  EXPECT_EQ(m.window, 0u);

  std::vector<uint32_t> rest;
  for (const Message& left : Pump()) rest.push_back(left.message);
  EXPECT_EQ(rest, (std::vector<uint32_t>{msg::User, msg::User + 5, msg::KeyDown, msg::Char}));
}

TEST_F(QueueTest, PaintRepeatsUntilValidatedAndDefaultHandlingValidates) {
  const WindowHandle w = MakeWindow();
  Message m;
  ASSERT_TRUE(ws_.PeekMessage(m, PeekFilter::Any));
  EXPECT_EQ(m.message, msg::Paint);  // a new window needs painting
  ASSERT_TRUE(ws_.PeekMessage(m, PeekFilter::Any));
  EXPECT_EQ(m.message, msg::Paint);  // still, until someone validates it
  ws_.DispatchMessage(m);           // the default handling validates
  EXPECT_FALSE(ws_.PeekMessage(m, PeekFilter::Any));

  ws_.Expose(w);
  ASSERT_TRUE(ws_.PeekMessage(m, PeekFilter::Any));
  EXPECT_EQ(m.message, msg::Paint);
  ws_.ValidateWindow(w);
  EXPECT_FALSE(ws_.PeekMessage(m, PeekFilter::Any));

  // A minimised or hidden window is not painted.
  ws_.InvalidateWindow(w);
  ws_.ShowWindow(w, show::Minimise);
  EXPECT_TRUE(PumpInput().empty());
}

TEST_F(QueueTest, TimerFiresOncePerPeriodOnTheSteppedClock) {
  const WindowHandle w = MakeWindow();
  Pump();
  Clock().SetTimeMs(-100);  // the clock wraps past 2^32 while the timer runs
  ASSERT_TRUE(ws_.SetTimer(w, 1, 250));
  struct Step {
    int advance;
    int timers;
  };
  const Step steps[] = {{249, 0}, {1, 1}, {100, 0}, {150, 1}, {2000, 1}, {249, 0}, {1, 1}};
  for (const Step& s : steps) {
    Clock().AdvanceMs(s.advance);
    int fired = 0;
    for (const Message& m : Pump()) {
      if (m.message == msg::Timer) {
        EXPECT_EQ(m.wParam, 1u);
        ++fired;
      }
    }
    EXPECT_EQ(fired, s.timers) << "after advancing " << s.advance;
  }
  EXPECT_TRUE(ws_.KillTimer(w, 1));
  EXPECT_FALSE(ws_.KillTimer(w, 1));
  Clock().AdvanceMs(1000);
  EXPECT_TRUE(Pump().empty());
}

TEST_F(QueueTest, EarliestDueTimerComesFirstAndResettingRestarts) {
  const WindowHandle w = MakeWindow();
  Pump();
  ws_.SetTimer(w, 1, 300);
  ws_.SetTimer(w, 2, 100);
  Clock().AdvanceMs(200);
  ws_.SetTimer(w, 2, 100);  // restarted: due at 300 now, like timer 1
  Clock().AdvanceMs(100);
  std::vector<uintptr_t> ids;
  for (const Message& m : Pump()) ids.push_back(m.wParam);
  EXPECT_EQ(ids, (std::vector<uintptr_t>{1, 2}));
  EXPECT_FALSE(ws_.SetTimer(0, 3, 10)) << "a timer needs a window";
}

TEST_F(QueueTest, InjectedInputArrivesExactlyAsGivenInInputOrder) {
  const WindowHandle w = MakeWindow();
  Pump();
  ws_.InjectInput(w, msg::XButtonDown, 0, MakeParam(3, 4));  // names neither extra button
  ws_.PostMessage(w, msg::User, 0, 0);
  const auto got = PumpInput();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, msg::User);
  EXPECT_EQ(got[1].message, msg::XButtonDown);
  EXPECT_EQ(got[1].wParam, 0u);
  EXPECT_EQ(got[1].lParam, MakeParam(3, 4));
  ws_.InjectInput(0x9999, msg::KeyDown, 'A', 0);
  EXPECT_TRUE(PumpInput().empty()) << "no such window";
}

TEST_F(QueueTest, SentMessagesReachTheProcedureAtOnceAndNeverTheQueue) {
  const WindowHandle w = MakeWindow();
  Pump();
  received_.clear();
  handler_ = [](WindowHandle, uint32_t m, uintptr_t wp, intptr_t, intptr_t& answer) {
    if (m != msg::User) return false;
    answer = static_cast<intptr_t>(wp) * 2;
    return true;
  };
  EXPECT_EQ(ws_.SendMessage(w, msg::User, 21, 0), 42);
  EXPECT_EQ(received_.size(), 1u);
  EXPECT_TRUE(Pump().empty());
  EXPECT_EQ(ws_.SendMessage(w + 1000, msg::User, 1, 0), 0);
  EXPECT_FALSE(ws_.PostMessage(w + 1000, msg::User, 1, 0));
}

TEST_F(QueueTest, MessagesToAHostWindowGoToItsProgramNotOurQueue) {
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 1000, 700});
  EXPECT_TRUE(ws_.IsWindow(host));
  EXPECT_TRUE(ws_.PostMessage(host, msg::User, 1, 0));
  EXPECT_EQ(ws_.SendMessage(host, msg::User + 2, 5, 6), 1);
  EXPECT_TRUE(Pump().empty());
  ASSERT_EQ(ws_.ForeignMessages().size(), 2u);
  EXPECT_EQ(ws_.ForeignMessages()[0].message, msg::User);
  EXPECT_EQ(ws_.ForeignMessages()[0].wParam, 1u);
  EXPECT_EQ(ws_.ForeignMessages()[1].message, msg::User + 2);
  EXPECT_EQ(ws_.ForeignMessages()[1].lParam, 6);

  EXPECT_TRUE(ws_.DestroyWindow(host));  // the host going away
  EXPECT_FALSE(ws_.IsWindow(host));
}

TEST_F(QueueTest, DestroyingAWindowDropsItsQueuedMessagesAndTimers) {
  const WindowHandle a = MakeWindow();
  const WindowHandle b = MakeWindow(true, 900, 0, 100, 100);
  Pump();
  ws_.PostMessage(a, msg::User, 0, 0);
  ws_.PostMessage(b, msg::User + 1, 0, 0);
  ws_.SetTimer(a, 1, 10);
  ws_.DestroyWindow(a);
  Clock().AdvanceMs(50);
  std::vector<uint32_t> codes;
  for (const Message& m : Pump()) codes.push_back(m.message);
  EXPECT_EQ(codes, (std::vector<uint32_t>{msg::User + 1}));
  EXPECT_EQ(ReceivedOf(msg::Destroy).size(), 1u);
}

}  // namespace
}  // namespace window_test
