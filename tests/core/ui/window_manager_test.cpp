// The window manager: frame pacing, drawing the modal stack, routing input, mouse capture
// and focus, message delivery and deleting windows while events are being handled.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/app/event.h"
#include "core/ui/button.h"
#include "tests/core/ui/window_manager_fixture.h"

namespace {

using namespace ui_test;

// Frame pacing ---------------------------------------------------------------------------------

TEST_F(WindowManagerTest, FramesArePacedAt12MsInTheForegroundAnd200MsInTheBackground) {
  struct Case {
    bool fast;
    uint32_t wait;
    bool drawn;
  };
  const Case cases[] = {{true, 11, false}, {true, 12, true}, {false, 199, false}, {false, 200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fast " << c.fast << " wait " << c.wait);
    host_->fast = c.fast;
    host_->now += 1000;
    Send(kEventRedraw);  // a frame now; the next interval counts from here
    const int before = host_->frames;
    host_->now += c.wait;
    manager_->Invalidate();
    Send(kEventIdle);
    EXPECT_EQ(host_->frames - before, c.drawn ? 1 : 0);
  }
}

TEST_F(WindowManagerTest, NoFrameWithoutARequestWhileAMovieShowsOrBeforeThePreviousIsPresented) {
  Send(kEventIdle);
  ASSERT_EQ(host_->frames, 1);  // a new manager starts with a request
  host_->now += 100;
  Send(kEventIdle);
  EXPECT_EQ(host_->frames, 1) << "nothing requested";

  manager_->Invalidate();
  host_->presentDone = false;
  Send(kEventIdle);
  EXPECT_EQ(host_->frames, 1) << "previous frame not presented";

  host_->presentDone = true;
  manager_->SetMovieShowing(true);
  Send(kEventIdle);
  EXPECT_EQ(host_->frames, 1) << "movie showing";

  manager_->SetMovieShowing(false);
  Send(kEventIdle);
  EXPECT_EQ(host_->frames, 2) << "the request survived";
}

TEST_F(WindowManagerTest, AFailedBeginDrawKeepsTheRequestForTheNextFrame) {
  host_->beginOk = false;
  Send(kEventIdle);
  EXPECT_EQ(host_->frames, 0);
  EXPECT_TRUE(manager_->IsRedrawRequested());
  host_->beginOk = true;
  host_->now += 12;
  Send(kEventIdle);
  EXPECT_EQ(host_->frames, 1);
  EXPECT_FALSE(manager_->IsRedrawRequested());
}

// The pointer thread asks for frames while the main thread draws them: no request is lost
// and none is torn (run under ThreadSanitizer to see the flag's accesses are atomic).
TEST_F(WindowManagerTest, RedrawRequestsFromAnotherThreadReachTheFrames) {
  std::atomic<bool> asking{true};
  std::atomic<int> asked{0};
  std::thread pointer([&] {
    while (asking.load()) {
      manager_->Invalidate();
      asked.fetch_add(1);
      std::this_thread::yield();
    }
  });
  // A busy machine may run the asking thread only in bursts: frames go on until its requests
  // have made at least two of them (or long after they should have).
  int idles = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((asked.load() < 2000 || idles < 200 || host_->frames < 2) && std::chrono::steady_clock::now() < giveUp) {
    host_->now += 12;
    Send(kEventIdle);
    ++idles;
  }
  asking.store(false);
  pointer.join();
  EXPECT_GT(host_->frames, 1);
  // Whatever the last frame took, one more request makes exactly one more frame.
  host_->now += 12;
  Send(kEventIdle);
  const int settled = host_->frames;
  EXPECT_FALSE(manager_->IsRedrawRequested());
  manager_->Invalidate();
  host_->now += 12;
  Send(kEventIdle);
  EXPECT_EQ(host_->frames, settled + 1);
}

// A window that asks for another frame while it is being drawn, as an animation does.
class ReaskingModal : public TModalWindow {
 public:
  void Draw() override {
    ++draws;
    if (draws == 1) RequestRedraw();
  }
  int draws = 0;
};

TEST_F(WindowManagerTest, ARequestMadeWhileAFrameIsDrawnIsKeptForTheNextFrame) {
  auto* modal = new ReaskingModal;
  Place(*modal, 0, 0, 100, 100);
  manager_->PushModal(Own(modal));
  Send(kEventIdle);
  ASSERT_EQ(modal->draws, 1);
  EXPECT_TRUE(manager_->IsRedrawRequested()) << "taken when the frame began, asked again while drawing";
  host_->now += 12;
  Send(kEventIdle);
  EXPECT_EQ(modal->draws, 2);
  host_->now += 12;
  Send(kEventIdle);
  EXPECT_EQ(modal->draws, 2) << "nothing asked during the second frame";
}

// Drawing the modal stack -------------------------------------------------------------------

TEST_F(WindowManagerTest, TheStackIsDrawnFromTheHighestFullyCoveredModalWindowUp) {
  Push("a");
  LoggingModal* b = Push("b", 0, 0, 800, 600);
  Push("c");
  Send(kEventIdle);
  EXPECT_EQ(log_, (Log{"a.Draw()", "b.Draw()", "c.Draw()"}));

  auto* cover = AddTo(b, "cover", 0, 0, 800, 600);
  cover->SetFlags(cover->GetFlags() | kWindowOpaque);
  ASSERT_TRUE(b->GetFlags() & kWindowOpaque);
  log_.clear();
  host_->now += 12;
  manager_->Invalidate();
  Send(kEventIdle);
  EXPECT_EQ(log_, (Log{"b.Draw()", "cover.Draw()", "cover.PostDraw()", "c.Draw()"}));

  manager_->SetTopModalOnly(true);
  log_.clear();
  host_->now += 12;
  manager_->Invalidate();
  Send(kEventIdle);
  EXPECT_EQ(log_, (Log{"c.Draw()"}));
}

TEST_F(WindowManagerTest, NothingIsDrawnWhileTheDisplayIsNotReady) {
  Push("a");
  host_->displayReady = false;
  Send(kEventIdle);
  EXPECT_TRUE(log_.empty());
}

// Tasks and clocks -----------------------------------------------------------------------------

TEST_F(WindowManagerTest, OnlyTheTopModalWindowsTasksRunAndTheOnesBelowStandStill) {
  int lowerRuns = 0;
  int upperRuns = 0;
  LoggingModal* lower = Push("lower");
  lower->AddTask(new CountingTask(&lowerRuns));
  Send(kEventIdle);
  EXPECT_GT(lowerRuns, 0);
  EXPECT_FALSE(lower->GetClock()->IsPaused());

  LoggingModal* upper = Push("upper");
  upper->AddTask(new CountingTask(&upperRuns));
  EXPECT_TRUE(lower->GetClock()->IsPaused());
  const int lowerBefore = lowerRuns;
  for (int i = 0; i < 3; ++i) {
    host_->now += 20;
    Send(kEventIdle);
  }
  EXPECT_EQ(lowerRuns, lowerBefore);
  EXPECT_GE(upperRuns, 3);

  manager_->PopModalsTo(str("upper"));
  EXPECT_EQ(manager_->GetTopModal(), lower);
  EXPECT_FALSE(lower->GetClock()->IsPaused());
  Send(kEventIdle);
  EXPECT_GT(lowerRuns, lowerBefore);
}

TEST_F(WindowManagerTest, AFrameRunsThePlatformFramePassOnlyWhenDrawing) {
  Send(kEventIdle);
  EXPECT_EQ(host_->platformFramePasses, 1);
  Send(kEventIdle);
  EXPECT_EQ(host_->platformFramePasses, 1);
}

// Mouse routing, capture and focus --------------------------------------------------------------

TEST_F(WindowManagerTest, MouseEventsReachTheWindowUnderThePointerInItsOwnSpace) {
  LoggingModal* modal = Push("modal", 100, 100, 200, 100);
  auto* child = AddTo(modal, "child", 10, 20, 50, 50);
  child->handles = true;
  struct Case {
    int type;
    int data;
    const char* expected;
  };
  const Case cases[] = {
      {kEventLeftDown, 0, "child.OnMouseDown(5,5)"},
      {kEventMouseMove, 0, "child.OnMouseMove(5,5)"},
      {kEventLeftUp, 0, "child.OnMouseUp(5,5)"},
      {kEventOtherButton, kButtonRightDown, "child.OnMouseButton(5,5,1)"},
  };
  for (const Case& c : cases) {
    log_.clear();
    Send(c.type, 115, 125, c.data);  // events carry screen coordinates
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), c.expected);
  }
}

TEST_F(WindowManagerTest, ACapturingWindowGetsMovesOutsideItUntilItReleasesInOnMouseLeave) {
  struct Slider : RecordingWindow {
    using RecordingWindow::RecordingWindow;
    bool releaseOnLeave = false;
    bool OnMouseLeave() override {
      trace->push_back("slider.OnMouseLeave()");
      if (releaseOnLeave) GetInstalledWindowManager()->ReleaseMouse(this);
      return true;
    }
    Log* trace = nullptr;
  };
  LoggingModal* modal = Push("modal", 0, 0, 400, 400);
  auto* slider = new Slider(&log_, "slider");
  slider->trace = &log_;
  Place(*slider, 10, 10, 20, 20);
  modal->AddChild(Own(slider), false);
  AddTo(modal, "other", 100, 100, 50, 50);
  manager_->CaptureMouse(slider);
  manager_->CaptureMouse(slider);  // once only

  Send(kEventMouseMove, 120, 120);
  EXPECT_EQ(log_, (Log{"slider.OnMouseLeave()", "slider.OnMouseMove(110,110)"})) << "no hit test while held";

  log_.clear();
  slider->releaseOnLeave = true;
  Send(kEventMouseMove, 120, 120);
  EXPECT_EQ(log_, (Log{"slider.OnMouseLeave()"})) << "released: the event is not delivered";
  EXPECT_FALSE(manager_->HoldsMouse(slider));

  log_.clear();
  Send(kEventMouseMove, 120, 120);
  EXPECT_EQ(log_.front(), "other.OnMouseMove(20,20)");
}

TEST_F(WindowManagerTest, CaptureTestsInsideAndOutsideOnTheScreenPointOfAnOffsetModalWindow) {
  LoggingModal* modal = Push("modal", 100, 100, 200, 200);
  auto* held = AddTo(modal, "held", 10, 10, 20, 20);  // on the screen: (110,110) to (130,130)
  held->handles = true;
  manager_->CaptureMouse(held);
  struct Case {
    int x, y;
    Log expected;
  };
  const Case cases[] = {
      {115, 115, {"held.OnMouseMove(5,5)"}},     // inside on the screen
      {15, 15, {"held.OnMouseMove(-95,-95)"}},  // inside only if read in the modal window's space
  };
  for (const Case& c : cases) {
    log_.clear();
    Send(kEventMouseMove, c.x, c.y);
    EXPECT_EQ(log_, c.expected) << c.x << "," << c.y;
  }
}

// Presses held for a while after a screen came up reach no window, and their releases none
// either (a capture included); moves go on as ever. Each held press starts the wait again,
// but never past its bound: a player who pauses gets through after the wait, and one who
// never pauses once the bound has come.
TEST_F(WindowManagerTest, HeldPressesAndTheirReleasesReachNoWindowUntilTheTimeIsUp) {
  struct Input {
    uint32_t afterMs;
    int type;
    Log expected;
  };
  struct Case {
    const char* what;
    std::vector<Input> inputs;
  } const cases[] = {
      {"a pause after the clicks",
       {
           {0, kEventLeftDown, {}},
           {0, kEventMouseMove, {"child.OnMouseMove(5,5)"}},
           {100, kEventLeftUp, {}},
           {399, kEventLeftDown, {}},  // held, and the wait starts again: to 799
           {450, kEventLeftUp, {}},    // the release of a held press
           {799, kEventLeftDown, {"child.OnMouseDown(5,5)"}},
           {810, kEventLeftUp, {"child.OnMouseUp(5,5)"}},
       }},
      {"a click every 300 ms",
       {
           {0, kEventLeftDown, {}},     {50, kEventLeftUp, {}},   {300, kEventLeftDown, {}},
           {350, kEventLeftUp, {}},     {600, kEventLeftDown, {}}, {650, kEventLeftUp, {}},
           {900, kEventLeftDown, {}},   {950, kEventLeftUp, {}},  {1200, kEventLeftDown, {}},
           {1250, kEventLeftUp, {}},    {1499, kEventLeftDown, {}},  // the wait ends at its bound: 1500
           {1549, kEventLeftUp, {}},    {1500 + 300, kEventLeftDown, {"child.OnMouseDown(5,5)"}},
           {1850, kEventLeftUp, {"child.OnMouseUp(5,5)"}},
       }},
      {"no click in the wait",
       {
           {400, kEventLeftDown, {"child.OnMouseDown(5,5)"}},
           {410, kEventLeftUp, {"child.OnMouseUp(5,5)"}},
       }},
  };
  LoggingModal* modal = Push("modal", 0, 0, 400, 400);
  auto* child = AddTo(modal, "child", 10, 10, 50, 50);
  child->handles = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t start = host_->now;
    manager_->HoldPressesFor(400, 1500);
    for (const Input& step : c.inputs) {
      SCOPED_TRACE(step.afterMs);
      host_->now = start + step.afterMs;
      if (step.type == kEventLeftDown) EXPECT_EQ(manager_->HoldsPresses(), step.expected.empty());
      log_.clear();
      Send(step.type, 15, 15);
      EXPECT_EQ(log_, step.expected);
    }
    host_->now += 2000;
  }
}

// A hold is for the window that just came up. Closed within its moment (by a key), the window
// under it takes the next press at once; the release of a press held before the close stays
// held, as its press went nowhere.
TEST_F(WindowManagerTest, PoppingAModalWindowEndsTheHoldButNotForTheReleaseOfAHeldPress) {
  LoggingModal* screen = Push("screen", 0, 0, 400, 400);
  auto* under = AddTo(screen, "under", 10, 10, 50, 50);
  under->handles = true;
  struct Case {
    const char* what;
    bool pressBeforeThePop;
    Log afterThePop;
  } const cases[] = {
      {"a click after the card closed", false, {"under.OnMouseDown(5,5)", "under.OnMouseUp(5,5)"}},
      {"a press held on the card, let go after it closed", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Push("card", 0, 0, 400, 400);
    manager_->HoldPressesFor(400, 1500);
    host_->now += 100;
    if (c.pressBeforeThePop) Send(kEventLeftDown, 15, 15);
    manager_->PopModal();
    EXPECT_FALSE(manager_->HoldsPresses());
    log_.clear();
    host_->now += 50;
    if (!c.pressBeforeThePop) Send(kEventLeftDown, 15, 15);
    Send(kEventLeftUp, 15, 15);
    Log reached;
    for (const std::string& entry : log_)
      if (entry.rfind("under.", 0) == 0) reached.push_back(entry);
    EXPECT_EQ(reached, c.afterThePop);
    host_->now += 2000;
  }
}

// Buttons draw faint while presses are held. Nothing else may change on the screen, yet the
// frame after the hold must show them whole: the hold asks for a frame and each faint frame
// for the next, until one draws them whole.
TEST_F(WindowManagerTest, HeldPressesAskForFramesUntilOneShowsTheButtonsWholeAgain) {
  LoggingModal* modal = Push("modal", 0, 0, 400, 400);
  auto button = std::make_unique<TButton>();
  Place(*button, 10, 10, 50, 20);
  modal->AddChild(std::move(button), false);
  Send(kEventIdle);
  host_->now += 100;
  Send(kEventIdle);
  const int before = host_->frames;
  ASSERT_FALSE(manager_->IsRedrawRequested());

  manager_->HoldPressesFor(400, 1500);
  const uint32_t start = host_->now;
  int held = 0;
  for (host_->now = start; host_->now < start + 400; host_->now += 50) {
    Send(kEventIdle);
    held += manager_->HoldsPresses() ? 1 : 0;
  }
  EXPECT_EQ(host_->frames - before, held) << "a frame each time while held";
  host_->now = start + 450;
  Send(kEventIdle);
  EXPECT_EQ(host_->frames - before, held + 1) << "the frame that shows the buttons whole";
  host_->now += 50;
  Send(kEventIdle);
  EXPECT_EQ(host_->frames - before, held + 1) << "and no more";
}

TEST_F(WindowManagerTest, PushingAModalWindowTakesTheMouseFromCapturingWindows) {
  LoggingModal* modal = Push("modal", 0, 0, 400, 400);
  auto* held = AddTo(modal, "held", 0, 0, 10, 10);
  manager_->CaptureMouse(held);
  Push("dialog");
  EXPECT_FALSE(manager_->HoldsMouse(held));
}

TEST_F(WindowManagerTest, KeysGoToTheFocusWindowOrElseTheTopModalWindow) {
  LoggingModal* modal = Push("modal");
  auto* field = AddTo(modal, "field", 0, 0, 10, 10);
  field->handles = true;
  Send(kEventKeyDown, 0, 0, 'q');
  EXPECT_EQ(log_, (Log{"modal.HandleMessage(4)"})) << "the modal window has the focus and no hot key";
  log_.clear();

  manager_->SetFocusWindow(field);
  EXPECT_EQ(log_, (Log{"field.OnFocus(modal)"}));
  log_.clear();
  Send(kEventKeyDown, 0, 0, 'q');
  EXPECT_EQ(log_, (Log{"field.OnKeyDown(113,0)"}));
}

TEST_F(WindowManagerTest, AModalWindowHandsTheFocusToItsFocusChild) {
  LoggingModal* modal = Push("modal");
  auto* field = AddTo(modal, "field", 0, 0, 10, 10);
  modal->SetFocusChild(field);
  EXPECT_EQ(manager_->GetFocusWindow(), field);

  Push("dialog");
  manager_->PopModal();
  EXPECT_EQ(manager_->GetFocusWindow(), field) << "popping back returns the keyboard to the focus child";

  (void)modal->RemoveChild(field);  // dropped: a deleted window is forgotten as focus and as focus child
  EXPECT_EQ(manager_->GetFocusWindow(), nullptr);
  EXPECT_EQ(modal->GetFocusChild(), nullptr);
}

// Message delivery -----------------------------------------------------------------------------

TEST_F(WindowManagerTest, MessagesClimbToTheFirstModalWindowThenItsFocusChildThenTheScript) {
  RecordingScript script(&log_);
  manager_->SetScriptSink(&script);
  LoggingModal* modal = Push("modal");
  auto* panel = AddTo<MessageWindow>(modal, "panel", 0, 0, 100, 100);
  auto* button = AddTo<MessageWindow>(panel, "button", 0, 0, 10, 10);
  auto* field = AddTo<MessageWindow>(modal, "field", 50, 50, 10, 10);
  modal->SetFocusChild(field);

  struct Case {
    const char* name;
    MessageWindow* taker;
    Log expected;
  };
  const std::vector<Case> cases = {
      {"button takes", button, {"button.HandleMessage(1000)"}},
      {"panel takes", panel, {"button.HandleMessage(1000)", "panel.HandleMessage(1000)"}},
      {"focus child takes",
       field,
       {"button.HandleMessage(1000)", "panel.HandleMessage(1000)", "modal.HandleMessage(1000)",
        "field.HandleMessage(1000)"}},
      {"script takes",
       nullptr,
       {"button.HandleMessage(1000)", "panel.HandleMessage(1000)", "modal.HandleMessage(1000)",
        "field.HandleMessage(1000)", "script.TakeMessage(1000:m)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (MessageWindow* w : {panel, button, field}) w->takes = (w == c.taker) ? kUserMessageBase : -1;
    log_.clear();
    manager_->PostMessage(std::make_unique<TMessage>(kUserMessageBase, str("m"), button));
    manager_->DeliverQueuedMessages();
    EXPECT_EQ(log_, c.expected);
  }
  manager_->SetScriptSink(nullptr);
}

TEST_F(WindowManagerTest, AMessageWithoutTargetStartsAtTheFocusWindowAndMessagesPostedDuringDeliveryFollow) {
  RecordingScript script(&log_);
  manager_->SetScriptSink(&script);
  struct Echo : LoggingModal {
    using LoggingModal::LoggingModal;
    bool HandleMessage(TMessage* message) override {
      LoggingModal::HandleMessage(message);
      if (message->GetType() == kUserMessageBase)
        PostWindowMessage(std::make_unique<TMessage>(kUserMessageBase + 1, str("echo"), nullptr));
      return false;
    }
  };
  auto* modal = new Echo(&log_, "echo");
  manager_->PushModal(Own(modal));
  manager_->PostMessage(std::make_unique<TMessage>(kUserMessageBase, str("first"), nullptr));
  manager_->DeliverQueuedMessages();
  EXPECT_EQ(log_, (Log{"echo.HandleMessage(1000)", "script.TakeMessage(1000:first)", "echo.HandleMessage(1001)",
                       "script.TakeMessage(1001:echo)"}));
  manager_->SetScriptSink(nullptr);
}

TEST_F(WindowManagerTest, AQuitMessagePostsTheApplicationsQuit) {
  manager_->PostMessage(std::make_unique<TMessage>(kQuitNow, str(""), nullptr));
  Send(kEventIdle);
  EXPECT_EQ(host_->quits, 1);
}

TEST_F(WindowManagerTest, ActivationDeliversNothingAndOtherEventsReachTheTopModalWindowAfterDelivery) {
  RecordingScript script(&log_);
  manager_->SetScriptSink(&script);
  manager_->PostMessage(std::make_unique<TMessage>(kUserMessageBase, str("queued"), nullptr));
  Send(kEventActivation, 0, 0, 1);
  EXPECT_TRUE(log_.empty());
  Send(kEventCloseRequest);
  EXPECT_EQ(log_, (Log{"script.TakeMessage(1000:queued)"}));
  manager_->SetScriptSink(nullptr);
}

// Deleting windows during delivery ---------------------------------------------------------------

TEST_F(WindowManagerTest, AHandlerMayPopItsOwnModalWindowWhichDiesAtTheNextEvent) {
  RecordingScript script(&log_);
  manager_->SetScriptSink(&script);
  LoggingModal* modal = Push("modal", 0, 0, 200, 200);
  const str id = modal->GetIdString();
  auto* button = AddTo(modal, "button", 10, 10, 20, 20);
  bool deleted = false;
  button->deleted = &deleted;
  button->handles = true;
  button->onMouseUp = [this](RecordingWindow&) { manager_->PopModal(); };

  Send(kEventLeftUp, 15, 15);
  EXPECT_FALSE(deleted) << "alive until the next event";
  EXPECT_EQ(manager_->GetTopModal(), screen_);
  EXPECT_EQ(script.current, screen_);

  log_.clear();
  Send(kEventIdle);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(log_, (Log{std::string("script.TakeMessage(6:") + id.c_str() + ")"})) << "one kModalClosed";
  manager_->SetScriptSink(nullptr);
}

TEST_F(WindowManagerTest, QueuedMessagesAimedIntoADeletedSubtreeLoseTheirTarget) {
  RecordingScript script(&log_);
  manager_->SetScriptSink(&script);
  LoggingModal* modal = Push("modal");
  auto* panel = AddTo<MessageWindow>(modal, "panel", 0, 0, 50, 50);
  auto* inner = AddTo<MessageWindow>(panel, "inner", 0, 0, 10, 10);
  manager_->PostMessage(std::make_unique<TMessage>(kUserMessageBase, str("late"), inner));
  manager_->CaptureMouse(panel);
  manager_->AddToDeleteList(modal->RemoveChild(panel));
  EXPECT_FALSE(manager_->HoldsMouse(panel));
  log_.clear();
  Send(kEventIdle);
  // The deletion also requests a frame.
  EXPECT_EQ(log_, (Log{"modal.HandleMessage(1000)", "script.TakeMessage(1000:late)", "modal.Draw()"}));
  manager_->SetScriptSink(nullptr);
}

TEST_F(WindowManagerTest, ACloseMessageNamingTheSecondOfThreeModalWindowsPopsItAndTheOneAbove) {
  LoggingModal* first = Push("first");
  LoggingModal* second = Push("second");
  Push("third");
  manager_->PostMessage(std::make_unique<TMessage>(kCloseWindow, second->GetIdString(), nullptr));
  manager_->DeliverQueuedMessages();
  EXPECT_EQ(manager_->GetTopModal(), first);
  EXPECT_EQ(manager_->ModalDepth(), 2u);

  manager_->PopModalsTo(str("nobody"));
  EXPECT_EQ(manager_->GetTopModal(), first) << "an unknown name pops nothing";
}

TEST_F(WindowManagerTest, TheScreenFillsTheViewportAndIsNamed) {
  EXPECT_EQ(screen_->GetName(), str("_screen_"));
  EXPECT_EQ(screen_->GetWidth(), 800);
  EXPECT_EQ(screen_->GetHeight(), 600);
  EXPECT_TRUE(screen_->IsKindOf(TModalWindow::ClassId()));
  EXPECT_EQ(manager_->GetScreen(), screen_);
}

}  // namespace
