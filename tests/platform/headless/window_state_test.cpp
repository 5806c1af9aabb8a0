// Windows as objects: creation and its failures, child windows of a host, styles as data,
// placement, minimise and restore, activation, the Z order, closing, titles, the
// clipboard and message boxes.
#include <gtest/gtest.h>

#include "tests/platform/headless/window_fixture.h"

namespace window_test {
namespace {

using WindowStateTest = WindowLayerTest;

TEST_F(WindowStateTest, CreationFailsForUnknownClassesMissingParentsAndWhenTheSystemRefuses) {
  WindowDesc desc;
  desc.className = "nope";
  EXPECT_EQ(ws_.CreateWindow(desc), 0u);
  desc.className = "wide";
  desc.style = style::Child;
  desc.parent = 0x7777;
  EXPECT_EQ(ws_.CreateWindow(desc), 0u);
  desc.style = 0;
  desc.parent = 0;
  ws_.FailWindowCreations(1);
  EXPECT_EQ(ws_.CreateWindow(desc), 0u);
  EXPECT_NE(ws_.CreateWindow(desc), 0u);
  EXPECT_FALSE(ws_.RegisterWindowClass({"wide", Proc(), 0, kArrowCursor, true})) << "registered twice";
  EXPECT_FALSE(ws_.RegisterWindowClass({"noproc", nullptr, 0, kArrowCursor, true}));
}

TEST_F(WindowStateTest, StylesAndUserDataAreKeptAsGiven) {
  WindowDesc desc;
  desc.className = "narrow";
  desc.style = style::Caption | style::SysMenu | style::ThickFrame | style::MinimiseBox;
  desc.exStyle = ex_style::AppWindow;
  desc.width = 480;
  desc.height = 360;
  const WindowHandle w = ws_.CreateWindow(desc);
  EXPECT_EQ(ws_.GetStyle(w), desc.style);
  EXPECT_EQ(ws_.GetExStyle(w), ex_style::AppWindow);
  ws_.SetUserData(w, 0xABCD);
  EXPECT_EQ(ws_.GetUserData(w), 0xABCDu);
  EXPECT_FALSE(ws_.IsVisible(w));
  EXPECT_EQ(ws_.FindWindowByClass("narrow"), w);
  EXPECT_EQ(ws_.FindWindowByClass("wide"), 0u);
  EXPECT_EQ(ws_.GetForegroundWindow(), 0u) << "an invisible window takes no activation";
  EXPECT_FALSE(ws_.ShowWindow(w, show::Normal));
  EXPECT_TRUE(ws_.IsVisible(w));
  EXPECT_EQ(ws_.GetForegroundWindow(), w);
}

TEST_F(WindowStateTest, AChildOfAHostSitsInsideItsClientArea) {
  const WindowHandle host = ws_.CreateHostWindow({200, 100, 1160, 820});
  WindowDesc desc;
  desc.className = "wide";
  desc.parent = host;
  desc.style = style::Child | style::Visible;
  desc.width = 480;
  desc.height = 360;
  const WindowHandle w = ws_.CreateWindow(desc);
  ASSERT_NE(w, 0u);
  EXPECT_EQ(ws_.GetParent(w), host);
  EXPECT_EQ(ws_.GetRootAncestor(w), host);
  Rect r;
  ASSERT_TRUE(ws_.GetWindowRect(w, r));
  EXPECT_EQ(r, (Rect{200, 100, 680, 460}));
  ASSERT_TRUE(ws_.GetClientRect(host, r));
  EXPECT_EQ(r.Width(), 960);
  EXPECT_EQ(ws_.ClientToScreen(w, {10, 20}), (Point{210, 120}));
  ws_.MoveMouseTo({215, 125});
  auto got = PumpInput();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].window, w);

  // The host page moves: the child goes with it.
  ws_.MoveBySystem(host, {300, 150, 1260, 870});
  ASSERT_TRUE(ws_.GetWindowRect(w, r));
  EXPECT_EQ(r, (Rect{300, 150, 780, 510}));
  EXPECT_EQ(ws_.ClientToScreen(w, {10, 20}), (Point{310, 170}));

  // The host going away takes the child with it.
  received_.clear();
  ws_.DestroyWindow(host);
  EXPECT_FALSE(ws_.IsWindow(w));
  EXPECT_EQ(ReceivedOf(msg::Destroy).size(), 1u);
}

TEST_F(WindowStateTest, MinimiseParksTheWindowFarAwayAndDeactivates) {
  const WindowHandle w = MakeWindow(true, 100, 50, 800, 600);
  Pump();
  received_.clear();
  ws_.MinimiseBySystem(w);
  EXPECT_TRUE(ws_.IsMinimised(w));
  auto pos = ReceivedOf(msg::WindowPosChanged);
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(ReceivedCodes(), (std::vector<uint32_t>{msg::WindowPosChanged, msg::Size, msg::ActivateApp}));
  EXPECT_EQ(ReceivedOf(msg::Size)[0].wParam, size_kind::Minimised);
  EXPECT_EQ(ReceivedOf(msg::ActivateApp)[0].wParam, 0u);
  Rect r;
  ws_.GetWindowRect(w, r);
  EXPECT_LT(r.left, -10000);

  received_.clear();
  ws_.RestoreBySystem(w);
  EXPECT_FALSE(ws_.IsMinimised(w));
  EXPECT_EQ(ReceivedCodes(), (std::vector<uint32_t>{msg::WindowPosChanged, msg::Size, msg::ActivateApp}));
  EXPECT_EQ(ReceivedOf(msg::Size)[0].wParam, size_kind::Restored);
  EXPECT_EQ(ReceivedOf(msg::Size)[0].lParam, MakeParam(800, 600));
  EXPECT_EQ(ReceivedOf(msg::ActivateApp)[0].wParam, 1u);
  ws_.GetWindowRect(w, r);
  EXPECT_EQ(r, (Rect{100, 50, 900, 650}));
}

TEST_F(WindowStateTest, ProgramRequestedMinimiseAndRestoreBehaveTheSame) {
  const WindowHandle w = MakeWindow();
  Pump();
  received_.clear();
  EXPECT_TRUE(ws_.ShowWindow(w, show::Minimise));
  EXPECT_TRUE(ws_.IsMinimised(w));
  EXPECT_EQ(ws_.GetForegroundWindow(), 0u);
  ws_.ShowWindow(w, show::Restore);
  EXPECT_FALSE(ws_.IsMinimised(w));
  EXPECT_EQ(ws_.GetForegroundWindow(), w);
  EXPECT_EQ(ReceivedOf(msg::WindowPosChanged).size(), 2u);
}

TEST_F(WindowStateTest, ActivationIsSentOnlyWhenTheApplicationChanges) {
  const WindowHandle a = MakeWindow();
  const WindowHandle b = MakeWindow(true, 0, 0, 10, 10);
  Pump();
  received_.clear();
  ws_.SetForegroundWindow(a);  // from one own window to another: still active
  EXPECT_TRUE(ReceivedOf(msg::ActivateApp).empty());
  ws_.ActivateOtherApplication();
  EXPECT_EQ(ReceivedOf(msg::ActivateApp).size(), 2u) << "every top-level window hears it";
  EXPECT_EQ(ws_.GetActiveWindow(), 0u);
  ws_.ActivateBySystem(b);
  EXPECT_EQ(ReceivedOf(msg::ActivateApp).size(), 4u);
  EXPECT_EQ(ws_.GetForegroundWindow(), b);
  EXPECT_EQ(ws_.GetActiveWindow(), b);
}

TEST_F(WindowStateTest, TopmostWindowsStayInFront) {
  const WindowHandle a = MakeWindow();
  const WindowHandle b = MakeWindow();
  EXPECT_EQ(ws_.GetTopWindow(), b);
  ASSERT_TRUE(ws_.SetWindowPos(a, z_order::Topmost, 0, 0, 800, 600, swp::NoActivate));
  EXPECT_NE(ws_.GetExStyle(a) & ex_style::Topmost, 0u);
  EXPECT_EQ(ws_.GetTopWindow(), a);
  ws_.BringWindowToTop(b);
  EXPECT_EQ(ws_.GetTopWindow(), a) << "a plain window stays below a topmost one";
  EXPECT_EQ(ws_.GetForegroundWindow(), b);
  ws_.SetWindowPos(a, z_order::NotTopmost, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoActivate);
  ws_.BringWindowToTop(b);
  EXPECT_EQ(ws_.GetTopWindow(), b);
  EXPECT_GE(ws_.RaiseCount(b), 1);
}

TEST_F(WindowStateTest, PlacementRequestsCanBeAdjustedByTheWindow) {
  const WindowHandle w = MakeWindow(true, 0, 0, 480, 360);
  Pump();
  handler_ = [](WindowHandle, uint32_t m, uintptr_t, intptr_t lp, intptr_t&) {
    if (m == msg::WindowPosChanging) {
      auto* pos = reinterpret_cast<WindowPos*>(lp);
      if (!(pos->flags & swp::NoSize)) {
        pos->width = 800;
        pos->height = 600;
      }
    }
    return false;
  };
  received_.clear();
  ASSERT_TRUE(ws_.SetWindowPos(w, z_order::Top, 10, 20, 300, 200, swp::NoZOrder));
  Rect r;
  ws_.GetWindowRect(w, r);
  EXPECT_EQ(r, (Rect{10, 20, 810, 620}));
  auto changed = ReceivedOf(msg::WindowPosChanged);
  ASSERT_EQ(changed.size(), 1u);
  auto size = ReceivedOf(msg::Size);
  ASSERT_EQ(size.size(), 1u);
  EXPECT_EQ(size[0].lParam, MakeParam(800, 600));

  received_.clear();
  ws_.MoveWindow(w, 10, 20, 800, 600);  // same place: nothing to report
  EXPECT_TRUE(ReceivedOf(msg::WindowPosChanged).empty());
}

TEST_F(WindowStateTest, TheCloseButtonOnlyAsksTheWindow) {
  const WindowHandle w = MakeWindow();
  handler_ = [](WindowHandle, uint32_t m, uintptr_t, intptr_t, intptr_t& answer) {
    if (m != msg::Close) return false;
    answer = 0;  // kept open: the program decides
    return true;
  };
  ws_.RequestClose(w);
  EXPECT_TRUE(ws_.IsWindow(w));
  EXPECT_EQ(ReceivedOf(msg::Close).size(), 1u);

  handler_ = nullptr;  // the default handling destroys
  ws_.RequestClose(w);
  EXPECT_FALSE(ws_.IsWindow(w));
  EXPECT_EQ(ReceivedOf(msg::Destroy).size(), 1u);
}

TEST_F(WindowStateTest, TitlesAreStoredAsUtf8) {
  const WindowHandle w = MakeWindow();
  ws_.SetWindowTitle(w, "Caf\xE9", TextEncoding::Latin1);
  EXPECT_EQ(ws_.GetWindowTitle(w), "Caf\xC3\xA9");
  ws_.SetWindowTitle(w, "Caf\xC3\xA9 \xE2\x82\xAC", TextEncoding::Utf8);
  EXPECT_EQ(ws_.GetWindowTitle(w), "Caf\xC3\xA9 \xE2\x82\xAC");
  ws_.SetWindowTitle(w, "bad\xFF", TextEncoding::Utf8);
  EXPECT_EQ(ws_.GetWindowTitle(w), "bad\xEF\xBF\xBD");
}

TEST_F(WindowStateTest, ClipboardKeepsPlainAndUnicodeTextApart) {
  EXPECT_FALSE(ws_.ClipboardHasText());
  std::string text;
  EXPECT_FALSE(ws_.GetClipboardText(text));

  ASSERT_TRUE(ws_.SetClipboardText("caf\xC3\xA9"));
  EXPECT_TRUE(ws_.ClipboardHasText());
  EXPECT_FALSE(ws_.ClipboardHasUnicode());
  ASSERT_TRUE(ws_.GetClipboardText(text));
  EXPECT_EQ(text, "caf\xC3\xA9");

  ws_.SetClipboardContents(std::string("x"), std::u16string(u"\u00e9\U0001F600"));
  std::u16string unicode;
  ASSERT_TRUE(ws_.GetClipboardUnicode(unicode));
  EXPECT_EQ(unicode, u"\u00e9\U0001F600");

  ws_.SetClipboardFailing(true);
  EXPECT_FALSE(ws_.SetClipboardText("y"));
  EXPECT_FALSE(ws_.ClipboardHasText());
  EXPECT_FALSE(ws_.GetClipboardUnicode(unicode));
}

TEST_F(WindowStateTest, MessageBoxesAreRecordedAndAnsweredWithoutWaiting) {
  const WindowHandle w = MakeWindow();
  EXPECT_EQ(ws_.MessageBox(w, "text", "caption", message_box::Ok | message_box::IconError), message_box::AnswerOk);
  EXPECT_EQ(ws_.MessageBox(w, "sure?", "q", message_box::YesNo), message_box::AnswerYes);
  ws_.SetMessageBoxAnswer(message_box::AnswerNo);
  EXPECT_EQ(ws_.MessageBox(0, "sure?", "q", message_box::YesNo), message_box::AnswerNo);
  ASSERT_EQ(ws_.MessageBoxes().size(), 3u);
  EXPECT_EQ(ws_.MessageBoxes()[0].text, "text");
  EXPECT_EQ(ws_.MessageBoxes()[0].caption, "caption");
  EXPECT_EQ(ws_.MessageBoxes()[0].owner, w);
}

TEST_F(WindowStateTest, ScreenMetricsAreSettable) {
  ws_.SetScreenSize(800, 600);
  EXPECT_EQ(ws_.GetMetric(Metric::ScreenWidth), 800);
  EXPECT_EQ(ws_.GetMetric(Metric::ScreenHeight), 600);
  EXPECT_EQ(ws_.GetMetric(Metric::CaptionHeight), 0);
}

TEST_F(WindowStateTest, ReparentingKeepsTheRelativePosition) {
  const WindowHandle host = ws_.CreateHostWindow({100, 100, 500, 500});
  const WindowHandle w = MakeWindow(true, 10, 20, 50, 50);
  EXPECT_EQ(ws_.SetParent(w, host), 0u);
  Rect r;
  ws_.GetWindowRect(w, r);
  EXPECT_EQ(r, (Rect{110, 120, 160, 170}));
  EXPECT_EQ(ws_.SetParent(host, w), 0u) << "no parent loops";
  EXPECT_EQ(ws_.SetParent(w, 0), host);
  ws_.GetWindowRect(w, r);
  EXPECT_EQ(r, (Rect{10, 20, 60, 70}));
}

TEST_F(WindowStateTest, ProceduresThatDestroyOrFightBackCannotRecurseForever) {
  // Destroying a window again from inside its own destroy notice.
  const WindowHandle a = MakeWindow();
  handler_ = [this](WindowHandle w, uint32_t m, uintptr_t, intptr_t, intptr_t&) {
    if (m == msg::Destroy) ws_.DestroyWindow(w);
    return false;
  };
  EXPECT_TRUE(ws_.DestroyWindow(a));
  EXPECT_FALSE(ws_.IsWindow(a));
  EXPECT_EQ(ReceivedOf(msg::Destroy).size(), 1u);

  // Two windows taking the capture back from each other whenever they lose it.
  const WindowHandle b = MakeWindow();
  const WindowHandle c = MakeWindow();
  handler_ = [this](WindowHandle w, uint32_t m, uintptr_t, intptr_t, intptr_t&) {
    if (m == msg::CaptureChanged) ws_.SetCapture(w);
    return false;
  };
  ws_.SetCapture(b);
  ws_.SetCapture(c);
  EXPECT_TRUE(ws_.GetCapture() == b || ws_.GetCapture() == c);

  // A window destroyed by its own activation notice while it is being placed.
  handler_ = [this](WindowHandle w, uint32_t m, uintptr_t, intptr_t, intptr_t&) {
    if (m == msg::ActivateApp) ws_.DestroyWindow(w);
    return false;
  };
  ws_.ActivateOtherApplication();
  const WindowHandle d = MakeWindow(true, 0, 0, 10, 10);  // becoming active destroys it
  EXPECT_FALSE(ws_.IsWindow(d));
  handler_ = nullptr;
  const WindowHandle e = MakeWindow();
  ws_.ActivateOtherApplication();
  handler_ = [this](WindowHandle w, uint32_t m, uintptr_t, intptr_t, intptr_t&) {
    if (m == msg::ActivateApp) ws_.DestroyWindow(w);
    return false;
  };
  EXPECT_TRUE(ws_.SetWindowPos(e, z_order::Top, 5, 5, 20, 20, 0));
  EXPECT_FALSE(ws_.IsWindow(e));
}

}  // namespace
}  // namespace window_test
