// The event pump: the order in which state changes are reported, the message table, the
// click filter, characters and surrogates, the lost display and the idle event.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/online/portal_modes.h"
#include "core/script/game_state.h"
#include "core/script/game_state_host.h"
#include "platform/api/virtual_keys.h"
#include "tests/backend/shell/shell_fixture.h"

namespace shell_test {
namespace {

namespace msg = platform::msg;
namespace vk = platform::vk;
using platform::MouseButton;
using Types = std::vector<std::string>;

class EventPumpTest : public RecordTest {};

TEST_F(EventPumpTest, TheFirstCallMarksTheSessionReadyBeforeAnythingIsReturned) {
  ScopedGameState state;
  MakeRecord("");  // a fresh record: its first call is still to come
  ws_.RequestClose(window_);
  const TEvent first = Next();
  EXPECT_EQ(first.type, kEventCloseRequest);
  EXPECT_EQ(state.Store().GetState("sessionready"), str("0"));
}

TEST_F(EventPumpTest, CloseRequestLeavesTheWindowAndStopsAMovieWhileQuitEndsTheLoop) {
  ws_.RequestClose(window_);
  EXPECT_EQ(DrainTypes(), (Types{"3:0"}));
  EXPECT_TRUE(ws_.IsWindow(window_));
  EXPECT_EQ(manager_.movieStops, 1);

  record_->PostQuit(0);
  EXPECT_EQ(Next().type, kEventQuit);
}

TEST_F(EventPumpTest, LosingAndRegainingTheForegroundReportsBothActivations) {
  ws_.ActivateOtherApplication();
  EXPECT_EQ(DrainTypes(), (Types{"18:0", "18:0"}));
  EXPECT_EQ(calls_, (std::vector<std::string>{"sound pause", "sound pause", "sound feed"}));
  EXPECT_FALSE(record_->IsApplicationActive());

  ws_.ActivateBySystem(window_);
  EXPECT_EQ(DrainTypes(), (Types{"18:1", "18:1"}));
  EXPECT_TRUE(record_->IsActive());
}

TEST_F(EventPumpTest, AnActivationChangeIsReportedBeforeARedraw) {
  MakeRecord("", true);
  ws_.Expose(window_);
  ws_.ActivateOtherApplication();
  const Types got = DrainTypes();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[0], "18:0");
  EXPECT_EQ(display_.workingCountResets, 1);
}

TEST_F(EventPumpTest, PendingChangesAreReportedOnePerCallInTheirOrder) {
  MakeRecord("", true);
  // Raised in the opposite order to the one they are reported in.
  ws_.SendMessage(window_, msg::MouseLeave, 0, 0);
  ws_.SendMessage(window_, msg::Close, 0, 0);
  ws_.SendMessage(window_, msg::ActivateApp, 0, 0);
  ws_.SendMessage(window_, msg::Paint, 0, 0);
  record_->NotifyDisplayReset();
  // The application's deactivation is also the window's: reported first, and again later.
  EXPECT_EQ(DrainTypes(), (Types{"18:0", "17:0", "15:0", "18:0", "3:0", "9:0"}));
}

TEST_F(EventPumpTest, ARedrawWhileTheDisplayIsLostAsksForARestore) {
  MakeRecord("", true);
  ws_.SendMessage(window_, msg::Size, platform::size_kind::Minimised, 0);
  EXPECT_EQ(Next().type, kEventActivation);
  display_.ready = false;  // inactive: the pump goes on past the lost display
  ws_.SendMessage(window_, msg::Paint, 0, 0);
  EXPECT_EQ(Next().type, kEventRedraw);
  EXPECT_EQ(display_.restores, 1);
}

TEST_F(EventPumpTest, APaintIsARedrawAndAsksTheWindowManagerForAFrame) {
  ws_.Expose(window_);
  // Once from the message itself, once from the redraw the window procedure asked for.
  EXPECT_EQ(DrainTypes(), (Types{"15:0", "15:0"}));
  EXPECT_EQ(manager_.redrawRequests, 1);
}

TEST_F(EventPumpTest, MovingFarOffScreenCountsAsMinimisedAndBackAsRestored) {
  ws_.MoveBySystem(window_, {-32000, -32000, -31840, -31970});
  EXPECT_TRUE(record_->IsMinimised());
  const Types away = DrainTypes();
  ASSERT_FALSE(away.empty());
  EXPECT_EQ(away.back(), "18:0");

  ws_.MoveBySystem(window_, {0, 0, 800, 600});
  EXPECT_FALSE(record_->IsMinimised());
  const Types back = DrainTypes();
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.back(), "18:1");
}

struct KeyCase {
  const char* name;
  std::vector<int> held;  // generic modifier keys held during the press
  int key;
  bool extended;
  int type;
  int data;
  int modifiers;
};

class KeyTable : public EventPumpTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, KeyPressGivesItsEvent) {
  const KeyCase& c = GetParam();
  for (int key : c.held) ws_.KeyDown(key);
  Drain();
  ws_.KeyDown(c.key, c.extended);
  const std::vector<TEvent> events = Drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].type, c.type);
  EXPECT_EQ(events[0].data, c.data);
  EXPECT_EQ(events[0].modifiers, c.modifiers);
}

INSTANTIATE_TEST_SUITE_P(
    EventPump, KeyTable,
    ::testing::Values(
        KeyCase{"LetterGivesItsCode", {}, 'Q', false, kEventKeyDown, 'Q', 0},
        KeyCase{"ShiftInsertPastes", {vk::Shift}, vk::Insert, true, kEventKeyDown, kKeyInsert,
                kModShift | kModExtended},
        KeyCase{"InsertAloneIsNothing", {}, vk::Insert, true, kEventNothing, 0, 0},
        KeyCase{"CtrlShiftInsertIsNothing", {vk::Control, vk::Shift}, vk::Insert, true, kEventNothing, 0, 0},
        KeyCase{"AltLetterIsTheRawKey", {vk::Alt}, 'A', false, kEventKeyDown, 0x41, kModAlt},
        KeyCase{"UpArrowIsTranslated", {}, vk::Up, true, kEventKeyDown, kKeyUp, kModExtended},
        KeyCase{"CtrlDeleteIsTranslated", {vk::Control}, vk::Delete, true, kEventKeyDown, kKeyDelete,
                kModCtrl | kModExtended},
        KeyCase{"AltF1TogglesStatisticsWithoutAnEvent", {vk::Alt}, vk::F1, false, kEventNothing, 0, 0},
        KeyCase{"RightHandEnterIsExtended", {}, vk::Enter, true, kEventKeyDown, vk::Enter, kModExtended}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(EventPumpTest, AltF1TogglesTheStatisticsOverlay) {
  TRenderer* renderer = TRenderer::GetInstance();
  const bool before = renderer->IsStatisticsOn();
  ws_.KeyDown(vk::Alt);
  ws_.KeyDown(vk::F1);
  Drain();
  EXPECT_NE(renderer->IsStatisticsOn(), before);
  TRenderer::Destroy();
}

TEST_F(EventPumpTest, ASystemKeyWithoutAltIsAnOrdinaryKey) {
  ws_.KeyDown(vk::Shift);
  Drain();
  ws_.InjectInput(window_, msg::SysKeyDown, vk::F10, platform::MakeKeyParam(1, 0x44, false, false, false, false));
  const std::vector<TEvent> events = Drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].type, kEventKeyDown);
  EXPECT_EQ(events[0].data, vk::F10);
  EXPECT_EQ(events[0].modifiers, kModShift);
}

TEST_F(EventPumpTest, AHeldEditingKeyRepeatsItsKeyAndItsCharacter) {
  // A text edit hears Backspace and Tab as characters; held, they must keep coming.
  for (int key : {vk::Backspace, vk::Tab}) {
    for (int i = 0; i < 3; ++i) ws_.KeyDown(key);
    ws_.KeyUp(key);
    int downs = 0, characters = 0;
    for (const TEvent& event : Drain()) {
      downs += event.type == kEventKeyDown && event.data == key;
      characters += event.type == kEventChar && event.data == key;
    }
    EXPECT_EQ(downs, 3) << key;
    EXPECT_EQ(characters, 3) << key;
  }
}

TEST_F(EventPumpTest, KeyReleaseCarriesShiftAndCtrlAsHeld) {
  ws_.KeyDown(vk::Shift);
  ws_.KeyDown(vk::Left, true);
  Drain();
  ws_.KeyUp(vk::Left, true);
  const std::vector<TEvent> events = Drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].type, kEventKeyUp);
  EXPECT_EQ(events[0].data, kKeyLeft);
  EXPECT_EQ(events[0].modifiers, kModShift);
}

TEST_F(EventPumpTest, AltEnterTogglesFullScreenUnlessAHostPageOwnsTheScreen) {
  MakeRecord("", true);
  ws_.KeyDown(vk::Alt);
  EXPECT_EQ(DrainTypes(), (Types{"11:18"}));  // Alt itself is a key with Alt held
  ws_.KeyDown(vk::Enter);
  EXPECT_EQ(DrainTypes(), (Types{"19:1"}));
  EXPECT_TRUE(display_.fullScreen);

  // Embedded in a page without the hosted switch: the page decides, nothing happens.
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
  record_->SetShellDisplay(&display_);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  Drain();
  ws_.SetFocus(record_->MainWindow());
  ws_.KeyDown(vk::Enter);
  const std::vector<TEvent> events = Drain();
  for (const TEvent& e : events) EXPECT_NE(e.type, kEventFullScreenToggle);
  EXPECT_TRUE(display_.fullScreen);
}

TEST_F(EventPumpTest, InTheHostedModeAltEnterAsksTheHostAndReportsTheWindowedDisplay) {
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str("-pq=1"), 1, true);
  record_->SetShellDisplay(&display_);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  Drain();
  ws_.ActivateBySystem(record_->MainWindow());
  ws_.SetFocus(record_->MainWindow());
  Drain();
  ws_.ClearForeignMessages();
  ws_.KeyDown(vk::Alt);
  ws_.KeyDown(vk::Enter);
  const Types got = DrainTypes();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), "19:0");  // the game's own display stays windowed
  EXPECT_TRUE(record_->IsFullScreen());
  ASSERT_FALSE(ws_.ForeignMessages().empty());
  EXPECT_EQ(ws_.ForeignMessages().back().message, msg::User);
  EXPECT_EQ(ws_.ForeignMessages().back().wParam, 1u);
}

TEST_F(EventPumpTest, CharactersWithoutUtf8AreBytes) {
  ws_.TypeText("a");
  const std::vector<TEvent> events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, kEventChar);
  EXPECT_EQ(events[0].data, 'a');
}

TEST_F(EventPumpTest, InUtf8ModeASurrogatePairIsOneCharacterAfterAnEmptyEvent) {
  // A process makes its window class once; a record in UTF-8 mode gets a program of its own.
  shell_.SetExecutablePath(programFolder_.Join("zint-utf8"));
  TPlatform::SetConfig("utf8mode", "1");
  MakeRecord("");
  ws_.TypeText("\xF0\x9F\x98\x80");  // U+1F600, two UTF-16 units
  const Types got = DrainTypes(true);
  EXPECT_EQ(got, (Types{"2:0", "14:128512"}));
}

TEST_F(EventPumpTest, InUtf8ModeALoneLowSurrogateIsNothing) {
  // A process makes its window class once; a record in UTF-8 mode gets a program of its own.
  shell_.SetExecutablePath(programFolder_.Join("zint-utf8"));
  TPlatform::SetConfig("utf8mode", "1");
  MakeRecord("");
  ws_.InjectInput(window_, msg::Char, 0xDC00, 0);
  ws_.InjectInput(window_, msg::Char, 0xE9, 0);
  const Types got = DrainTypes(true);
  EXPECT_EQ(got, (Types{"2:0", "14:233"}));
}

struct MouseCase {
  const char* name;
  uint32_t message;
  uintptr_t wParam;
  int type;
  int data;
};

class MouseTable : public EventPumpTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseTable, MessageGivesItsEventAtTheDisplaysPointerPosition) {
  const MouseCase& c = GetParam();
  MakeRecord("", true);
  display_.position = {33, 44};
  ws_.InjectInput(window_, c.message, c.wParam, platform::MakeParam(300, 200));
  const std::vector<TEvent> events = Drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].type, c.type);
  EXPECT_EQ(events[0].data, c.data);
  if (c.type != kEventNothing) {
    EXPECT_EQ(events[0].x, 33);  // the display's position, not the message's
    EXPECT_EQ(events[0].y, 44);
  }
}

// The display learns a move from the window procedure; the move's event must be made after
// that, or every move would carry the position of the one before it.
TEST_F(EventPumpTest, MoveEventCarriesThePositionOfThatMove) {
  MakeRecord("", true);
  display_.followsMoves = true;
  display_.position = {33, 44};
  const auto movesAfter = [&](int x, int y) {
    ws_.InjectInput(window_, msg::MouseMove, 0, platform::MakeParam(x, y));
    std::vector<TEvent> moves;
    for (const TEvent& event : Drain())
      if (event.type == kEventMouseMove) moves.push_back(event);
    return moves;
  };
  // The fake display halves what the window procedure gives it.
  for (const auto& [x, y] : {std::pair{300, 200}, std::pair{100, 60}}) {
    const std::vector<TEvent> moves = movesAfter(x, y);
    ASSERT_EQ(moves.size(), 1u) << x << "," << y;
    EXPECT_EQ(moves[0].x, x / 2);
    EXPECT_EQ(moves[0].y, y / 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EventPump, MouseTable,
    ::testing::Values(
        MouseCase{"LeftDown", msg::LButtonDown, 0, kEventLeftDown, 0},
        MouseCase{"LeftUp", msg::LButtonUp, 0, kEventLeftUp, 0},
        MouseCase{"RightDown", msg::RButtonDown, 0, kEventOtherButton, kButtonRightDown},
        MouseCase{"RightUp", msg::RButtonUp, 0, kEventOtherButton, kButtonRightUp},
        MouseCase{"MiddleDown", msg::MButtonDown, 0, kEventOtherButton, kButtonMiddleDown},
        MouseCase{"MiddleUp", msg::MButtonUp, 0, kEventOtherButton, kButtonMiddleUp},
        MouseCase{"WheelAway", msg::MouseWheel, uintptr_t(platform::MakeParam(0, 120)), kEventOtherButton,
                  kButtonWheelAway},
        MouseCase{"WheelToward", msg::MouseWheel, uintptr_t(platform::MakeParam(0, -120)), kEventOtherButton,
                  kButtonWheelToward},
        MouseCase{"FirstExtraButton", msg::XButtonDown, uintptr_t(platform::MakeParam(0, 1)), kEventOtherButton,
                  kButtonExtra1Down},
        MouseCase{"SecondExtraButton", msg::XButtonDown, uintptr_t(platform::MakeParam(0, 2)), kEventOtherButton,
                  kButtonExtra2Down},
        MouseCase{"ExtraButtonNamingNeitherIsNothing", msg::XButtonDown, uintptr_t(platform::MakeParam(0, 3)),
                  kEventNothing, 0},
        MouseCase{"Hover", msg::MouseHover, 0, kEventMouseHover, 0},
        MouseCase{"Move", msg::MouseMove, 0, kEventMouseMove, 0}),
    [](const ::testing::TestParamInfo<MouseCase>& info) { return info.param.name; });

// A pointer that jumps and presses at once (a quick hand, or a tool) must reach the window
// under its new place with both events: the move is not reported where the pointer was.
TEST_F(EventPumpTest, AMoveIsReportedWhereThePointerWentSoAJumpAndPressMeetOneWindow) {
  MakeRecord("", true);
  display_.followsMoves = true;
  display_.position = {200, 150};
  ws_.InjectInput(window_, msg::MouseMove, 0, platform::MakeParam(600, 500));
  ws_.InjectInput(window_, msg::LButtonDown, 0, platform::MakeParam(600, 500));
  std::vector<TEvent> events;
  for (const TEvent& event : Drain())
    if (event.type == kEventMouseMove || event.type == kEventLeftDown) events.push_back(event);
  ASSERT_EQ(events.size(), 2u);
  for (const TEvent& event : events) {
    EXPECT_EQ(event.x, 300) << "event " << event.type;
    EXPECT_EQ(event.y, 250) << "event " << event.type;
  }
}

TEST_F(EventPumpTest, CaptureGoingElsewhereIsALeaveButToTheWindowItselfNothing) {
  MakeRecord("", true);
  ws_.InjectInput(window_, msg::CaptureChanged, 0, static_cast<intptr_t>(window_));
  EXPECT_EQ(DrainTypes(true), (Types{"2:0"}));
  ws_.InjectInput(window_, msg::CaptureChanged, 0, 0);
  EXPECT_EQ(DrainTypes(true), (Types{"9:0"}));
}

TEST_F(EventPumpTest, PressesCaptureTheMouseAndInsideAHostTakeTheFocus) {
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
  record_->SetShellDisplay(&display_);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  const WindowHandle w = record_->MainWindow();
  Drain();
  ws_.SetFocus(0);
  for (uint32_t press : {msg::LButtonDown, msg::RButtonDown, msg::MButtonDown}) {
    ws_.SetFocus(0);
    ws_.InjectInput(w, press, 0, 0);
    Drain();
    EXPECT_EQ(ws_.GetFocus(), w) << press;
    EXPECT_EQ(ws_.GetCapture(), w) << press;
    ws_.InjectInput(w, press + 1, 0, 0);  // the matching release
    Drain();
    EXPECT_EQ(ws_.GetCapture(), 0u) << press;
  }
}

TEST_F(EventPumpTest, ButtonModifiersComeFromTheMessage) {
  MakeRecord("", true);
  ws_.InjectInput(window_, msg::RButtonDown, platform::mouse_flag::Shift | platform::mouse_flag::Control, 0);
  const std::vector<TEvent> events = Drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].modifiers, kModShift | kModCtrl);
}

TEST_F(EventPumpTest, TheClickThatActivatesTheWindowIsDroppedButALaterOneIsDelivered) {
  MakeRecord("", true);
  ws_.ActivateOtherApplication();
  Drain();
  Clock().AdvanceMs(1000);

  ws_.MoveMouse(window_, 100, 100);
  ws_.Click(MouseButton::Left);  // activates the window: within 400 ms of that
  Clock().AdvanceMs(100);
  Types got = DrainTypes();
  EXPECT_EQ(std::count(got.begin(), got.end(), "5:0"), 0);
  EXPECT_EQ(std::count(got.begin(), got.end(), "7:0"), 0);
  EXPECT_TRUE(record_->IsActive());

  Clock().AdvanceMs(500);
  ws_.Click(MouseButton::Left);
  got = DrainTypes();
  EXPECT_EQ(std::count(got.begin(), got.end(), "5:0"), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), "7:0"), 1);
}

TEST_F(EventPumpTest, AnActivatingClickReleasedLateStillLosesItsPress) {
  MakeRecord("", true);
  ws_.ActivateOtherApplication();
  Drain();
  ws_.MoveMouse(window_, 100, 100);
  ws_.MouseButton(MouseButton::Left, true);
  Types got = DrainTypes();
  EXPECT_EQ(std::count(got.begin(), got.end(), "5:0"), 0);
  Clock().AdvanceMs(450);
  ws_.MouseButton(MouseButton::Left, false);
  got = DrainTypes();
  EXPECT_EQ(std::count(got.begin(), got.end(), "7:0"), 1);
}

TEST_F(EventPumpTest, WhileAMovieShowsTheActivatingClickIsNotFiltered) {
  MakeRecord("", true);
  manager_.movieShowing = true;
  ws_.ActivateOtherApplication();
  Drain();
  ws_.MoveMouse(window_, 100, 100);
  ws_.Click(MouseButton::Left);
  const Types got = DrainTypes();
  EXPECT_EQ(std::count(got.begin(), got.end(), "5:0"), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), "7:0"), 1);
}

TEST_F(EventPumpTest, BlockedInputDropsEveryPressReleaseAndWheel) {
  MakeRecord("", true);
  manager_.inputBlocked = true;
  ws_.MoveMouse(window_, 100, 100);
  Drain();
  ws_.Click(MouseButton::Left);
  ws_.Click(MouseButton::Right);
  ws_.Wheel(-120);
  for (const std::string& t : DrainTypes()) EXPECT_TRUE(t == "8:0" || t == "10:0") << t;
}

TEST_F(EventPumpTest, WithTheDisplayLostAndTheWindowActiveEveryCallRestoresAndKeepsInputQueued) {
  MakeRecord("", true);
  display_.ready = false;
  ws_.KeyDown('A');
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Next().type, kEventNothing);
  EXPECT_EQ(display_.restores, 3);

  display_.ready = true;
  const std::vector<TEvent> events = Drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].type, kEventKeyDown);  // it waited in the queue
}

TEST_F(EventPumpTest, WithTheDisplayLostAQuitStillGetsThrough) {
  MakeRecord("", true);
  display_.ready = false;
  record_->PostQuit(0);
  EXPECT_EQ(Next().type, kEventQuit);
}

TEST_F(EventPumpTest, AnIdleCallFeedsTheSoundAndWaitsAMillisecond) {
  const auto start = std::chrono::steady_clock::now();
  const TEvent event = Next();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(event.type, kEventIdle);
  EXPECT_GE(elapsed, std::chrono::milliseconds(1));
  EXPECT_EQ(calls_, (std::vector<std::string>{"sound feed"}));

  // With a display, what the pointer thread drew on the screen reaches the window.
  MakeRecord("", true);
  display_.screenShows = 0;
  EXPECT_EQ(Next().type, kEventIdle);
  EXPECT_EQ(display_.screenShows, 1);
}

TEST_F(EventPumpTest, WhileAHostSuspendsTheGameOnlyMessagesMoveAndAQuitEndsIt) {
  ScopedGameState state;
  int suspendedTurns = 1000;
  MakeRecord("");
  TGameState::AddHandler(new ScopedGameState::Suspender(suspendedTurns));
  ws_.RequestClose(window_);  // a pending state change waits behind the suspension
  ws_.PostMessage(window_, msg::User, 5, 0);  // still reaches the window meanwhile
  record_->PostQuit(0);
  EXPECT_EQ(Next().type, kEventQuit);
  EXPECT_GT(suspendedTurns, 0);
  EXPECT_EQ(state.Store().GetState("windowmessage"), str("5"));
}

TEST_F(EventPumpTest, LosingTheHostWindowInTheHostedModeQuits) {
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str("-pq=1"), 1, true);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  EXPECT_NE(Next().type, kEventQuit);
  ws_.DestroyWindow(host);
  EXPECT_EQ(Next().type, kEventQuit);
}

TEST_F(EventPumpTest, HostLossEndsTheGameFirstThingOnlyInAPortalMode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScopedGameState state;  // the portal mode adds its handler to it
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  Drain();
  ws_.SendMessage(record_->MainWindow(), msg::Close, 0, 0);
  ws_.DestroyWindow(host);
  // The portal mode stays on for the process, so it is tried in a process of its own.
  EXPECT_EXIT(
      {
        EnterZylomMode();
        std::_Exit(Next().type == kEventQuit ? 3 : 4);  // leaves the handler to the process's end
      },
      ::testing::ExitedWithCode(3), "");
  // Plain embedded: the pending close comes first; the host's loss is noticed only
  // through the window it took with it.
  EXPECT_EQ(DrainTypes(), (Types{"3:0", "4:0"}));
}

TEST_F(EventPumpTest, PointerLeavingTheWindowReportsALeaveAtThePointerPosition) {
  MakeRecord("", true);
  ws_.MoveMouse(window_, 100, 100);
  Drain();  // the move arms the leave tracking
  ws_.PointerLeaves(window_);
  const Types got = DrainTypes();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), "9:0");
  EXPECT_EQ(display_.hides, 1);
}

}  // namespace
}  // namespace shell_test

namespace shell_test {
namespace {

// A window layer that notes every message handed to a window procedure after retrieval.
class DispatchRecordingWindows : public platform::HeadlessWindowSystem {
 public:
  intptr_t DispatchMessage(const platform::Message& message) override {
    if (msg::IsMouse(message.message)) dispatched.push_back(message.message);
    return HeadlessWindowSystem::DispatchMessage(message);
  }
  std::vector<uint32_t> dispatched;
};

class EventPumpDispatchTest : public ShellEnvironment {
 protected:
  void SetUp() override {
    ShellEnvironment::SetUp();
    previous_ = platform::Service<platform::WindowSystem>::Install(&windows_);
  }
  void TearDown() override {
    record_.reset();
    platform::Service<platform::WindowSystem>::Install(previous_);
    ShellEnvironment::TearDown();
  }
  // Makes the record, inside a host page when asked, and clears the notes.
  void MakeRecord(bool embedded) {
    record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
    if (embedded) {
      record_->SetExternalParent(windows_.CreateHostWindow({0, 0, 800, 600}));
      record_->SetEmbedded(true);
    }
    ASSERT_TRUE(record_->CreateMainWindow());
    Pump();
    windows_.dispatched.clear();
  }
  void Pump() {
    TEvent event;
    for (int i = 0; i < 50; ++i) {
      record_->GetEvent(event);
      if (event.type == kEventIdle) break;
    }
  }

  DispatchRecordingWindows windows_;
  std::unique_ptr<TPlatformImpl> record_;

 private:
  platform::WindowSystem* previous_ = nullptr;
};

TEST_F(EventPumpDispatchTest, InsideAHostPageRightButtonsNeverReachTheWindow) {
  for (bool embedded : {false, true}) {
    MakeRecord(embedded);
    const WindowHandle w = record_->MainWindow();
    for (uint32_t m : {msg::RButtonDown, msg::RButtonUp, msg::LButtonDown, msg::LButtonUp})
      windows_.InjectInput(w, m, 0, 0);
    Pump();
    const std::vector<uint32_t> expected =
        embedded ? std::vector<uint32_t>{msg::LButtonDown, msg::LButtonUp}
                 : std::vector<uint32_t>{msg::RButtonDown, msg::RButtonUp, msg::LButtonDown, msg::LButtonUp};
    EXPECT_EQ(windows_.dispatched, expected) << (embedded ? "embedded" : "top level");
  }
}

TEST_F(EventPumpDispatchTest, AClickTheFilterDropsIsStillHandedToTheWindow) {
  MakeRecord(false);
  const WindowHandle w = record_->MainWindow();
  windows_.SendMessage(w, msg::MouseActivate, w, 0);
  windows_.InjectInput(w, msg::LButtonDown, 0, 0);
  windows_.InjectInput(w, msg::LButtonUp, 0, 0);
  TEvent event;
  std::vector<int> types;
  for (int i = 0; i < 50; ++i) {
    record_->GetEvent(event);
    if (event.type == kEventIdle) break;
    types.push_back(event.type);
  }
  EXPECT_EQ(types, (std::vector<int>{kEventNothing, kEventNothing}));
  EXPECT_EQ(windows_.dispatched, (std::vector<uint32_t>{msg::LButtonDown, msg::LButtonUp}));
}

}  // namespace
}  // namespace shell_test
