// The mouse: positions, capture, leave and hover tracking, activation by a click, the
// wheel, and the cursor a window shows.
#include <gtest/gtest.h>

#include "platform/api/virtual_keys.h"
#include "tests/platform/headless/window_fixture.h"

namespace window_test {
namespace {

using MouseTest = WindowLayerTest;

TEST_F(MouseTest, MessagesCarryClientPositionsAndMovesAreMerged) {
  const WindowHandle w = MakeWindow(true, 100, 50);
  Pump();
  ws_.MoveMouse(w, 5, 5);
  ws_.MoveMouse(w, 6, 7);
  ws_.MoveMouse(w, 30, 40);
  ws_.Click(MouseButton::Left);
  const auto got = PumpInput();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].message, msg::MouseMove);
  EXPECT_EQ(SignedLowWord(got[0].lParam), 30);
  EXPECT_EQ(SignedHighWord(got[0].lParam), 40);
  EXPECT_EQ(got[1].message, msg::LButtonDown);
  EXPECT_NE(got[1].wParam & mouse_flag::LButton, 0u);
  EXPECT_EQ(got[2].message, msg::LButtonUp);
  EXPECT_EQ(got[2].wParam & mouse_flag::LButton, 0u);
  EXPECT_EQ(ws_.GetCursorPos(), (Point{130, 90}));
}

TEST_F(MouseTest, ButtonsNameThemselvesAndModifiersRideAlong) {
  const WindowHandle w = MakeWindow();
  Pump();
  ws_.MoveMouse(w, 1, 1);
  ws_.KeyDown(vk::Shift);
  ws_.Click(MouseButton::Right);
  ws_.KeyUp(vk::Shift);
  ws_.Click(MouseButton::Middle);
  ws_.Click(MouseButton::X2);
  std::vector<std::pair<uint32_t, uintptr_t>> got;
  for (const Message& m : PumpInput()) {
    if (msg::IsMouse(m.message) && m.message != msg::MouseMove) got.push_back({m.message, m.wParam});
  }
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].first, msg::RButtonDown);
  EXPECT_NE(got[0].second & mouse_flag::Shift, 0u);
  EXPECT_EQ(got[2].first, msg::MButtonDown);
  EXPECT_EQ(got[2].second & mouse_flag::Shift, 0u);
  EXPECT_EQ(got[4].first, msg::XButtonDown);
  EXPECT_EQ(HighWord(got[4].second), static_cast<int>(kXButton2));
}

TEST_F(MouseTest, WheelDeltaIsSignedInTheHighWord) {
  const WindowHandle w = MakeWindow();
  Pump();
  ws_.MoveMouse(w, 1, 1);
  ws_.Wheel(-kWheelDelta);
  ws_.Wheel(2 * kWheelDelta);
  std::vector<int> deltas;
  for (const Message& m : PumpInput()) {
    if (m.message == msg::MouseWheel) deltas.push_back(SignedHighWord(m.wParam));
  }
  EXPECT_EQ(deltas, (std::vector<int>{-120, 240}));
}

TEST_F(MouseTest, CaptureKeepsTheMouseAndReportsItsChangeBySending) {
  const WindowHandle a = MakeWindow(true, 0, 0, 200, 200);
  const WindowHandle b = MakeWindow(true, 300, 0, 200, 200);
  Pump();
  EXPECT_EQ(ws_.SetCapture(a), 0u);
  EXPECT_TRUE(ws_.MouseCaptured());
  ws_.MoveMouseTo({350, 20});  // over b, but a holds the mouse
  auto got = PumpInput();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].window, a);
  EXPECT_EQ(SignedLowWord(got[0].lParam), 350);

  received_.clear();
  EXPECT_EQ(ws_.SetCapture(b), a);
  auto changed = ReceivedOf(msg::CaptureChanged);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].window, a);
  EXPECT_EQ(static_cast<WindowHandle>(changed[0].lParam), b);

  received_.clear();
  EXPECT_TRUE(ws_.ReleaseCapture());
  EXPECT_FALSE(ws_.MouseCaptured());
  changed = ReceivedOf(msg::CaptureChanged);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].window, b);
  EXPECT_EQ(changed[0].lParam, 0);
  EXPECT_TRUE(PumpInput().empty()) << "capture changes are sent, never queued";

  ws_.MoveMouseTo({600, 20});  // over no window and nothing captured: no message
  EXPECT_TRUE(PumpInput().empty());
}

TEST_F(MouseTest, LeaveTrackingPostsOnceWhenThePointerLeaves) {
  const WindowHandle w = MakeWindow(true, 0, 0, 200, 200);
  Pump();
  ws_.MoveMouse(w, 10, 10);
  PumpInput();
  ASSERT_TRUE(ws_.TrackMouse(w, track::Leave));
  EXPECT_TRUE(PumpInput().empty());
  ws_.MoveMouseTo({500, 500});
  auto got = PumpInput();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, msg::MouseLeave);
  ws_.MoveMouse(w, 10, 10);
  ws_.PointerLeaves();
  EXPECT_EQ(PumpInput().size(), 1u) << "the move only; tracking was used up";

  // Tracking asked for while the pointer is elsewhere reports the leave at once.
  ws_.TrackMouse(w, track::Leave);
  got = PumpInput();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, msg::MouseLeave);
}

TEST_F(MouseTest, HoverNeedsThePointerToRestForTheHoverTime) {
  const WindowHandle w = MakeWindow(true, 0, 0, 200, 200);
  Pump();
  ws_.MoveMouse(w, 50, 50);
  PumpInput();
  ws_.TrackMouse(w, track::Hover);
  Clock().AdvanceMs(300);
  ws_.MoveMouse(w, 51, 51);  // inside the hover square: keeps counting
  EXPECT_EQ(PumpInput().size(), 1u);
  Clock().AdvanceMs(99);
  EXPECT_TRUE(PumpInput().empty());
  ws_.MoveMouse(w, 60, 60);  // out of the square: starts again
  PumpInput();
  Clock().AdvanceMs(399);
  EXPECT_TRUE(PumpInput().empty());
  Clock().AdvanceMs(1);
  auto got = PumpInput();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, msg::MouseHover);
  EXPECT_EQ(SignedLowWord(got[0].lParam), 60);
  Clock().AdvanceMs(1000);
  EXPECT_TRUE(PumpInput().empty()) << "one notice per arming";
}

TEST_F(MouseTest, AClickOnAnInactiveWindowAsksTheWindowThenActivates) {
  const WindowHandle w = MakeWindow();
  Pump();
  ws_.MoveMouse(w, 5, 5);
  ws_.ActivateOtherApplication();
  PumpInput();
  received_.clear();

  ws_.MouseButton(MouseButton::Left, true);
  const auto codes = ReceivedCodes();
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes[0], msg::MouseActivate);
  EXPECT_EQ(codes[1], msg::ActivateApp);
  EXPECT_EQ(ReceivedOf(msg::ActivateApp)[0].wParam, 1u);
  EXPECT_EQ(ws_.GetForegroundWindow(), w);
  auto got = PumpInput();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, msg::LButtonDown);

  // A click on the active window asks nothing.
  ws_.MouseButton(MouseButton::Left, false);
  received_.clear();
  ws_.Click(MouseButton::Left);
  EXPECT_TRUE(ReceivedOf(msg::MouseActivate).empty());
}

TEST_F(MouseTest, AWindowCanEatTheActivatingClick) {
  const WindowHandle w = MakeWindow();
  Pump();
  ws_.MoveMouse(w, 5, 5);
  ws_.ActivateOtherApplication();
  PumpInput();
  handler_ = [](WindowHandle, uint32_t m, uintptr_t, intptr_t, intptr_t& answer) {
    if (m != msg::MouseActivate) return false;
    answer = mouse_activate::ActivateAndEat;
    return true;
  };
  ws_.MouseButton(MouseButton::Left, true);
  EXPECT_TRUE(PumpInput().empty());
  EXPECT_EQ(ws_.GetForegroundWindow(), w);
}

TEST_F(MouseTest, TheWindowChoosesItsCursorBeforeEachMouseMessage) {
  const WindowHandle w = MakeWindow();
  Pump();
  ws_.SetCursor(0);
  ws_.MoveMouse(w, 5, 5);
  Message m;
  received_.clear();
  ASSERT_TRUE(ws_.PeekMessage(m, PeekFilter::Any));
  auto asked = ReceivedOf(msg::SetCursor);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(LowWord(asked[0].lParam), static_cast<int>(hit::Client));
  EXPECT_EQ(HighWord(asked[0].lParam), static_cast<int>(msg::MouseMove));
  EXPECT_EQ(ws_.ShownCursor(), kArrowCursor) << "the default handling shows the class cursor";

  ws_.SetClassCursor(w, 0);  // the program draws its own pointer
  ws_.MoveMouse(w, 6, 6);
  Pump();
  EXPECT_EQ(ws_.ShownCursor(), 0u);
}

TEST_F(MouseTest, ColourCursorsAreCheckedAndCanBeShown) {
  std::vector<uint32_t> pixels(32 * 32, 0xFF00FF00u);
  EXPECT_EQ(ws_.CreateColorCursor(pixels.data(), 32, 32, 32, 0), 0u) << "hot spot outside";
  EXPECT_EQ(ws_.CreateColorCursor(nullptr, 32, 32, 0, 0), 0u);
  const CursorHandle c = ws_.CreateColorCursor(pixels.data(), 32, 32, 3, 4);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(ws_.SetCursor(c), kArrowCursor);
  EXPECT_EQ(ws_.ShownCursor(), c);
  ws_.DestroyCursor(c);
  EXPECT_EQ(ws_.ShownCursor(), 0u);
  EXPECT_EQ(ws_.SetCursor(c), 0u);
  EXPECT_EQ(ws_.GetCursor(), 0u) << "a destroyed cursor cannot be shown";
}

}  // namespace
}  // namespace window_test
