// One turn of the game's event loop per event: quit, the close request's verification,
// full-screen toggles, the mute key, the level's pause hook, and input passed on once.
#include "game/app/game_loop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/io/prefs.h"
#include "core/script/game_state.h"
#include "core/ui/modal_window.h"
#include "core/ui/window_manager.h"
#include "game/app/level_hooks.h"
#include "tests/backend/shell/shell_fixture.h"
#include "tests/game/support/game_fixture.h"

namespace game_test {
namespace {

class Muter : public shell_test::ScopedGameState::Suspender {
 public:
  explicit Muter(int& turns) : Suspender(turns) {}
  bool QueryMuteGame() override { return mute; }
  bool mute = false;
};

class RecordingHooks : public TLevelHooks {
 public:
  void PauseOnDeactivation(TWindow* focus) override { paused.push_back(focus); }
  std::vector<TWindow*> paused;
};

class GameLoopTest : public GameTest {
 protected:
  GameLoopTest() {
    auto muter = std::make_unique<Muter>(suspendTurns_);
    muter_ = muter.get();
    TGameState::AddHandler(muter.release());
    loop_ = TGameLoop(manager_.get(), &MakeProfile());
    SetLevelHooks(&hooks_);
  }
  ~GameLoopTest() override { SetLevelHooks(nullptr); }

  bool Turn(int type, int data = 0, int x = 0, int y = 0) {
    TEvent event;
    event.type = type;
    event.data = data;
    event.x = x;
    event.y = y;
    return loop_.Turn(event);
  }

  // A modal window popped now is deleted when the window manager takes its next event.
  bool* PopAWindow() {
    auto modal = std::make_unique<TModalWindow>();
    auto child = std::make_unique<ui_test::RecordingWindow>(nullptr, "child");
    child->deleted = &popped_;
    modal->AddChild(std::move(child), false);
    manager_->PushModal(std::move(modal));
    manager_->PopModal();
    return &popped_;
  }

  shell_test::ScopedGameState state_;
  int suspendTurns_ = 0;
  Muter* muter_ = nullptr;
  RecordingHooks hooks_;
  TGameLoop loop_{nullptr, nullptr};
  bool popped_ = false;
};

TEST_F(GameLoopTest, TheQuitEndsTheLoopWithoutReachingTheWindowManager) {
  bool* deleted = PopAWindow();
  EXPECT_FALSE(Turn(kEventQuit));
  EXPECT_FALSE(*deleted);
  EXPECT_TRUE(Turn(kEventIdle));
  EXPECT_TRUE(*deleted);
}

TEST_F(GameLoopTest, ACloseRequestRunsTheQuitVerificationAndStillReachesTheWindowManager) {
  AddFile("scripts/quitverify.lua", "gAsked = ( gAsked or 0 ) + 1");
  bool* deleted = PopAWindow();
  EXPECT_TRUE(Turn(kEventCloseRequest));
  EXPECT_EQ(Global("gAsked"), "1");
  EXPECT_TRUE(*deleted);
}

TEST_F(GameLoopTest, AMissingQuitVerificationIsNoReasonToStop) {
  EXPECT_TRUE(Turn(kEventCloseRequest));
  EXPECT_TRUE(Turn(kEventIdle));
}

TEST_F(GameLoopTest, EveryTurnKeepsTheMuteKeyInStep) {
  Turn(kEventIdle);
  EXPECT_EQ(TGameState::GetGameState()->GetState("mute"), str("0"));
  muter_->mute = true;
  Turn(kEventIdle);
  EXPECT_EQ(TGameState::GetGameState()->GetState("mute"), str("1"));
}

TEST_F(GameLoopTest, AFullScreenToggleIsStored) {
  record_.fullScreen = true;
  Turn(kEventFullScreenToggle, 1);
  EXPECT_EQ(GetGameProfile()->Prefs().GetInt("fullscreen", -1, -1), 1);
  record_.fullScreen = false;
  Turn(kEventFullScreenToggle, 0);
  EXPECT_EQ(GetGameProfile()->Prefs().GetInt("fullscreen", -1, -1), 0);
}

TEST_F(GameLoopTest, OnlyLosingActivationAsksTheLevelToPause) {
  Turn(kEventActivation, 1);
  EXPECT_TRUE(hooks_.paused.empty());
  Turn(kEventActivation, 0);
  EXPECT_EQ(hooks_.paused.size(), 1u);
}

// A level window that holds the pointer from its press to its release, as the level does
// while it carries a customer.
class HoldingWindow : public ui_test::RecordingWindow {
 public:
  HoldingWindow(std::vector<std::string>* log, const char* name) : RecordingWindow(log, name) {}
  bool OnMouseDown(const TWindowPoint& p) override {
    SetMouseCapture(this, true);
    return RecordingWindow::OnMouseDown(p);
  }
  bool OnMouseUp(const TWindowPoint& p) override {
    SetMouseCapture(this, false);
    return RecordingWindow::OnMouseUp(p);
  }
};

TEST_F(GameLoopTest, EachReleaseReachesOneWindowOnceTheOneUnderItOrTheOneHoldingThePointer) {
  // The level window fills the screen; a button lies over part of it.
  std::vector<std::string> levelLog, buttonLog;
  auto modal = std::make_unique<TModalWindow>();
  modal->SetSize(200, 200);
  auto level = std::make_unique<HoldingWindow>(&levelLog, "GameWindow");
  level->SetSize(200, 200);
  level->handles = true;
  auto button = std::make_unique<ui_test::RecordingWindow>(&buttonLog, "menu");
  button->SetPosition(100, 100);
  button->SetSize(50, 50);
  button->handles = true;
  modal->AddChild(std::move(level), false);
  modal->AddChild(std::move(button), false);
  manager_->PushModal(std::move(modal));

  const auto ups = [](const std::vector<std::string>& log) {
    return std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.find(".OnMouseUp(") != std::string::npos; });
  };
  // Pressed on the level, released over the button: the level holds the pointer and gets
  // the release, once; the button gets nothing.
  Turn(kEventLeftDown, 0, 20, 20);
  Turn(kEventLeftUp, 0, 120, 120);
  EXPECT_EQ(ups(levelLog), 1);
  EXPECT_EQ(ups(buttonLog), 0);
  // Pressed and released on the button: the level, no longer holding, hears nothing.
  Turn(kEventLeftDown, 0, 120, 120);
  Turn(kEventLeftUp, 0, 120, 120);
  EXPECT_EQ(ups(levelLog), 1);
  EXPECT_EQ(ups(buttonLog), 1);
}

}  // namespace
}  // namespace game_test
