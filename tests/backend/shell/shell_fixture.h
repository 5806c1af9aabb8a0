// A platform record on the headless window layer and shell, with recording stand-ins for the
// display, the sound manager and the window manager, for the tests of the application shell.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "backend/shell/platform_impl.h"
#include "core/render/shell_display.h"
#include "core/sound/sound_manager_interface.h"
#include "core/ui/shell_window_manager.h"
#include "core/app/event.h"
#include "core/script/game_state.h"
#include "core/script/game_state_handler.h"
#include "core/script/game_state_host.h"
#include "platform/headless/headless_shell.h"
#include "platform/headless/headless_windows.h"
#include "tests/support/headless_env.h"
#include "tests/support/temp_folder.h"

namespace shell_test {

using platform::WindowHandle;

// A display that answers from fields and counts what it is asked.
class FakeDisplay : public TShellDisplay {
 public:
  std::atomic<bool> ready{true};
  std::atomic<bool> usable{true};
  bool fullScreen = false;
  bool refuseFullScreen = false;
  bool windowFits = true;
  TPointerPosition position{10, 20};
  std::atomic<int> pointerUpdates{0};
  int restores = 0;
  int workingCountResets = 0;
  int texelCalibrations = 0;
  int hides = 0;
  std::vector<std::string> setDisplays;

  void SetDisplay(int width, int height, bool fs, bool, bool, bool embedded) override {
    setDisplays.push_back(std::to_string(width) + "x" + std::to_string(height) + (fs ? " full" : " window") +
                          (embedded ? " embedded" : ""));
    fullScreen = fs;
  }
  bool IsFullScreen() override { return fullScreen; }
  bool SetFullScreen(bool on) override {
    if (refuseFullScreen) return false;
    fullScreen = on;
    return true;
  }
  bool WindowFitsDesktop() override { return windowFits; }
  void RefreshDesktopMetrics() override { ++desktopRefreshes; }
  void CalibrateTexelOffset() override { ++texelCalibrations; }
  void SetVSync(bool on) override { vsync = on; }
  bool vsync = false;
  bool IsReady() override { return ready; }
  bool IsDeviceUsable() override { return usable; }
  void Restore() override { ++restores; }
  void ResetWorkingCount() override { ++workingCountResets; }
  TPointerPosition GetPointerPosition() override { return position; }
  TPointerPosition UpdatePointer(int x, int y) override {
    pointerUpdates.fetch_add(1);
    // The pointer thread's call: it must not read what the test thread changes.
    if (x == -1) return pointerKnown ? TPointerPosition{1, 1} : TPointerPosition{};
    lastUpdate = {x, y};
    if (followsMoves) position = TPointerPosition{x / 2, y / 2};
    return TPointerPosition{x / 2, y / 2};
  }
  void RefreshPointer() override { ++pointerRefreshes; }
  void HidePointer() override { ++hides; }
  void ShowScreenChanges() override { ++screenShows; }
  int screenShows = 0;
  bool ApplyPointerCursor(bool show) override {
    cursorRequests.push_back(show);
    return appliesCursor;
  }
  std::vector<bool> cursorRequests;
  bool appliesCursor = true;
  bool SetPointerImage(const std::shared_ptr<TTexture>& texture, int, int) override {
    pointerImages.push_back(texture);
    return true;
  }
  std::vector<std::shared_ptr<TTexture>> pointerImages;
  int desktopRefreshes = 0;
  int pointerRefreshes = 0;

  std::atomic<bool> pointerKnown{true};
  TPointerPosition lastUpdate;  // the last position the main thread gave
  bool followsMoves = false;  // the main thread's moves become the position, as a real display's do
};

class FakeSound : public TSoundManagerInterface {
 public:
  explicit FakeSound(std::vector<std::string>& calls) : calls_(calls) {}
  bool Start() override { return started = true; }
  bool IsStarted() const override { return started; }
  float GetVolume(int) override { return 1.0f; }
  void SetGroupVolume(int, float) override {}
  bool started = false;
  void SetActive(bool active) override { calls_.push_back(active ? "sound resume" : "sound pause"); }
  void Feed() override { calls_.push_back("sound feed"); }
  float GetMasterVolume() override { return volume; }
  void SetMasterVolume(float v) override { volume = v; }
  float volume = 0.8f;

 private:
  std::vector<std::string>& calls_;
};

class FakeWindowManager : public TShellWindowManager {
 public:
  struct State {
    std::atomic<bool> movieShowing{false};
    bool inputBlocked = false;
    int redrawRequests = 0;
    int movieStops = 0;
    bool deleted = false;
  };
  explicit FakeWindowManager(State& state) : state_(state) {}
  ~FakeWindowManager() override { state_.deleted = true; }
  bool IsMovieShowing() override { return state_.movieShowing; }
  bool IsInputBlocked() override { return state_.inputBlocked; }
  void RequestRedraw() override { ++state_.redrawRequests; }
  void StopMovieAndResume() override { ++state_.movieStops; }
  lua_State* GetScriptState() override { return nullptr; }

 private:
  State& state_;
};

// A game-state store for one test, with a handler that can hold the game suspended.
class ScopedGameState {
 public:
  class Suspender : public TGameStateHandler {
   public:
    explicit Suspender(int& turns) : turns_(turns) {}
    bool OnStateChange(const char*, const char*) override { return false; }
    const char* FilterValue(const char*, const char* value) override { return value; }
    bool QueryRestartMode() override { return false; }
    bool QueryJumpToMenu() override { return false; }
    bool QueryMuteGame() override { return false; }
    bool QuerySuspendGame() override { return turns_ > 0 && turns_-- > 0; }

   private:
    int& turns_;
  };

  ScopedGameState() : previous_(platform::Service<TGameStateHost>::Install(&host_)) {}
  ~ScopedGameState() {
    TGameState::Shutdown();
    platform::Service<TGameStateHost>::Install(previous_);
  }
  TGameState& Store() { return *TGameState::GetGameState(); }

 private:
  class Host : public TGameStateHost {
   public:
    lua_State* GetScriptState() override { return nullptr; }
    float GetMasterVolume() override { return 1.0f; }
    void SetMasterVolume(float) override {}
  };
  Host host_;
  TGameStateHost* previous_;
};

// Installs the headless window layer and shell for one test; the executable "lives" in a
// temporary folder.
class ShellEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    previousWindows_ = platform::Service<platform::WindowSystem>::Install(&ws_);
    previousShell_ = platform::Service<platform::Shell>::Install(&shell_);
    shell_.SetExecutablePath(programFolder_.Join("Brellum-Zint"));
  }
  void TearDown() override {
    platform::Service<platform::Shell>::Install(previousShell_);
    platform::Service<platform::WindowSystem>::Install(previousWindows_);
  }

  platform::HeadlessOs& Clock() { return test_support::TestOs(); }

  platform::HeadlessWindowSystem ws_;
  platform::HeadlessShell shell_;
  test_support::TempFolder programFolder_;

 private:
  platform::WindowSystem* previousWindows_ = nullptr;
  platform::Shell* previousShell_ = nullptr;
};

// A record with its main window made and shown at 800x600.
class RecordTest : public ShellEnvironment {
 protected:
  void SetUp() override {
    ShellEnvironment::SetUp();
    MakeRecord("");
  }
  void TearDown() override {
    record_.reset();
    ShellEnvironment::TearDown();
  }

  void MakeRecord(const std::string& commandLine, bool withDisplay = false) {
    record_.reset();
    record_ = std::make_unique<TPlatformImpl>(0, str(commandLine.c_str()), 1, true);
    record_->SetSoundManager(&sound_);
    record_->SetShellWindowManager(&windowManager_);
    if (withDisplay) record_->SetShellDisplay(&display_);
    ASSERT_TRUE(record_->CreateMainWindow());
    window_ = record_->MainWindow();
    ws_.ShowWindow(window_, platform::show::Normal);
    ws_.MoveWindow(window_, 0, 0, 800, 600);
    ws_.SetForegroundWindow(window_);
    Drain();
    calls_.clear();
    manager_.redrawRequests = 0;
  }

  // The next event.
  TEvent Next() {
    TEvent event;
    record_->GetEvent(event);
    return event;
  }
  // Every event up to (not including) the first idle one.
  std::vector<TEvent> Drain() {
    std::vector<TEvent> events;
    for (int i = 0; i < 200; ++i) {
      const TEvent event = Next();
      if (event.type == kEventIdle) break;
      events.push_back(event);
    }
    return events;
  }
  // The drained events other than the empty event 2, as "type:data".
  std::vector<std::string> DrainTypes(bool keepNothing = false) {
    std::vector<std::string> out;
    for (const TEvent& e : Drain()) {
      if (e.type == kEventNothing && !keepNothing) continue;
      out.push_back(std::to_string(e.type) + ":" + std::to_string(e.data));
    }
    return out;
  }

  std::vector<std::string> calls_;
  FakeWindowManager::State manager_;
  FakeDisplay display_;
  FakeSound sound_{calls_};
  FakeWindowManager windowManager_{manager_};
  std::unique_ptr<TPlatformImpl> record_;
  WindowHandle window_ = 0;
};

}  // namespace shell_test
