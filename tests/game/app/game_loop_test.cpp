// One turn of the game's event loop per event: quit, the close request's verification,
// full-screen toggles, the mute key, and the level's hooks around input.
#include "game/app/game_loop.h"

#include <gtest/gtest.h>

#include "core/io/prefs.h"
#include "core/script/game_state.h"
#include "core/ui/modal_window.h"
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
  void ReleaseCarried(TWindow* gameWindow) override { released.push_back(gameWindow); }
  std::vector<TWindow*> paused;
  std::vector<TWindow*> released;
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

TEST_F(GameLoopTest, ALeftButtonUpAnywhereLetsTheLevelWindowReleaseWhatItCarries) {
  Turn(kEventLeftUp, 0, 5, 5);
  EXPECT_TRUE(hooks_.released.empty());  // no level window

  auto modal = std::make_unique<TModalWindow>();
  auto level = std::make_unique<ui_test::RecordingWindow>(nullptr, "GameWindow");
  TWindow* levelWindow = level.get();
  modal->AddChild(std::move(level), false);
  manager_->PushModal(std::move(modal));
  Turn(kEventLeftDown, 0, 5, 5);
  EXPECT_TRUE(hooks_.released.empty());
  Turn(kEventLeftUp, 0, 5, 5);
  EXPECT_EQ(hooks_.released, std::vector<TWindow*>{levelWindow});
}

}  // namespace
}  // namespace game_test
