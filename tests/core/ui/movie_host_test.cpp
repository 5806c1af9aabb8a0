// The movie host on scripted players: which player and version a movie asks for, the
// movie's texts from the string table, the window manager's flags, the blocker window and
// the right-click filter, Close with its one background frame, and the roads on which no
// movie shows (no player on the machine, an old player, a missing file, a broken display).
#include "core/ui/movie_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/io/string_table.h"
#include "core/ui/window_script.h"
#include "platform/api/window_messages.h"
#include "platform/headless/headless_movie_player.h"
#include "platform/headless/headless_windows.h"
#include "platform/linux/no_movie_players.h"
#include "tests/core/io/spreadsheet_fixture.h"
#include "tests/core/ui/window_manager_fixture.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace ui_test {
namespace {

using Calls = std::vector<std::string>;
using platform::WindowHandle;

TEST(MoviePlayerChoice, PlayingAtOnceNeedsVersion6AndTheSettingMayAskForMore) {
  struct Case {
    bool play;
    const char* setting;
    const char* playerId;
    int minimum;
  } cases[] = {
      {false, "", "ShockwaveFlash.ShockwaveFlash.4", 4},
      {true, "", "ShockwaveFlash.ShockwaveFlash.6", 6},
      {true, "9", "ShockwaveFlash.ShockwaveFlash.9", 9},
      {false, "5", "ShockwaveFlash.ShockwaveFlash.5", 5},
      {true, "5", "ShockwaveFlash.ShockwaveFlash.6", 6},  // lower than the minimum: ignored
      {false, "x", "ShockwaveFlash.ShockwaveFlash.4", 4},
  };
  for (const Case& c : cases) {
    const TMoviePlayerChoice choice = ChooseMoviePlayer(c.play, c.setting);
    EXPECT_EQ(std::string(choice.playerId.c_str()), c.playerId) << c.play << " " << c.setting;
    EXPECT_EQ(choice.minimumVersion, c.minimum) << c.play << " " << c.setting;
  }
}

TEST(MoviePlayerChoice, TextVariableNamesEachEndWithASemicolon) {
  struct Case {
    const char* answer;
    std::vector<std::string> names;
  } cases[] = {
      {"title;subtitle;", {"title", "subtitle"}},
      {"title;subtitle;tail", {"title", "subtitle"}},
      {"tail", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const str& name : SplitTextVariableNames(c.answer)) names.push_back(name.c_str());
    EXPECT_EQ(names, c.names) << c.answer;
  }
}

// The record of an application whose main window is a window of the headless layer.
class MainWindowRecord : public TPlatformRecord {
 public:
  explicit MainWindowRecord(WindowHandle window) : window_(window) {}
  uintptr_t MainWindow() const override { return window_; }

 private:
  WindowHandle window_;
};

intptr_t MainProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return platform::windowing().DefWindowProc(window, message, wParam, lParam);
}

class MovieHostTest : public WindowManagerTest {
 protected:
  MovieHostTest() {
    // The renderer again, now on the recording back end.
    TRenderer::Destroy();
    TRenderer::GetInstance()->PushClipRect(TRect(0, 0, 800, 600));
    platform::WindowClass mainClass;
    mainClass.name = "MovieTestMain";
    mainClass.proc = MainProc;
    windows_.RegisterWindowClass(mainClass);
    platform::WindowDesc desc;
    desc.className = "MovieTestMain";
    desc.title = "main";
    desc.width = 800;
    desc.height = 600;
    desc.style = platform::style::Visible;
    main_ = windows_.CreateWindow(desc);
    application_ = std::make_unique<TPlatform>(std::make_unique<MainWindowRecord>(main_));
    application_->AttachWindowManager(manager_.get());
    const std::string strings = test_support::MakeSpreadsheet(
        {{"title", "The Gym"}, {"subtitle", "Open all night"}, {"tail", "never asked"}, {"FLASH_skip", "Skip"},
         {"flash_lower", "not a movie text"}});
    application_->GetStringTable()->LoadFromMemory(strings.data(), strings.size());
    work_.WriteFile("assets/intro.swf", "movie");
    screen_->SetSize(800, 600);
    screen_->SetBackground(TColor(0.2f, 0.4f, 0.6f, 1.0f));
    players_.Install("ShockwaveFlash.ShockwaveFlash.6", 6);
    players_.Install("ShockwaveFlash.ShockwaveFlash.4", 7);
    players_.SetVariableAnswer("textvarnames", "title;subtitle;tail");
  }
  ~MovieHostTest() override {
    application_->AttachWindowManager(nullptr);
    application_.reset();
  }

  std::string MoviePath() const { return work_.Path() + "/assets/intro.swf"; }
  Calls BackEndCalls() const { return backEnd_->calls; }
  void ClearBackEndCalls() { backEnd_->calls.clear(); }
  // The movie's windows that exist: the blocker and the player's.
  int MovieWindows() {
    return (windows_.FindWindowByClass("FernhollowMovieBlocker") != 0) +
           (windows_.FindWindowByClass("HeadlessMoviePlayer") != 0);
  }

  test_support::TempFolder work_;
  test_support::ScopedWorkingFolder inWork_{work_.Path()};
  test_support::ScopedRecordingBackEnd backEnd_;
  platform::HeadlessWindowSystem windows_;
  platform::Service<platform::WindowSystem>::ScopedInstall windowing_{&windows_};
  platform::HeadlessMoviePlayers players_;
  platform::Service<platform::MoviePlayers>::ScopedInstall installPlayers_{&players_};
  WindowHandle main_ = 0;
  std::unique_ptr<TPlatform> application_;
};

TEST_F(MovieHostTest, APlayingMovieGetsItsTextsFromTheStringTableAndTheManagerKnowsItShows) {
  TRenderer::GetInstance();
  ClearBackEndCalls();
  TMovieHost movie("intro.swf");
  ASSERT_TRUE(movie.Create(false, true, false));
  EXPECT_EQ(players_.Calls(), (Calls{"Create ShockwaveFlash.ShockwaveFlash.6", "SetMovie " + MoviePath(),
                                     "SetLoop false", "Stop", "GetVariable textvarnames",
                                     "SetVariable title=The Gym", "SetVariable subtitle=Open all night",
                                     "SetVariable skip=Skip", "Play"}))
      << "the trailing name without ';' is not set; only labels beginning FLASH_ are movie texts";
  EXPECT_TRUE(movie.IsPlaying());
  EXPECT_EQ(TMovieHost::Showing(), &movie);
  EXPECT_TRUE(manager_->IsMovieShowing());
  EXPECT_FALSE(manager_->IsInputBlocked());
  EXPECT_EQ(movie.GetBlockerWindow(), 0u);
  EXPECT_FALSE(application_->IsMouseShown());
  EXPECT_EQ(BackEndCalls(), (Calls{"FlipToGdi()"}));
  players_.EndMovie();
  EXPECT_FALSE(movie.IsPlaying());
}

TEST_F(MovieHostTest, AMovieLoadedWithoutPlayingIsNotStartedNorGivenTexts) {
  TMovieHost movie("intro.swf");
  ASSERT_TRUE(movie.Create(true, false, false));
  EXPECT_EQ(players_.Calls(), (Calls{"Create ShockwaveFlash.ShockwaveFlash.4", "SetMovie " + MoviePath(),
                                     "SetLoop true"}));
  EXPECT_FALSE(movie.IsPlaying());
  EXPECT_TRUE(manager_->IsMovieShowing());
}

// Every road without a movie answers false, leaves no window and gives the pointer back.
TEST_F(MovieHostTest, WithoutAMovieNothingStaysBehind) {
  platform::NoMoviePlayers none;
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool playerAsked;
  } cases[] = {
      {"the machine has no player (the Linux road)",
       [&] { platform::Service<platform::MoviePlayers>::Install(&none); }, false},
      {"no player set is installed", [&] { platform::Service<platform::MoviePlayers>::Install(nullptr); }, false},
      {"the scripted machine has none", [&] { players_.SetAvailable(false); }, false},
      {"the asked version is newer than the installed player",
       [&] {
         TPlatform::SetConfig("flashmajorversion", "9");
         players_.Install("ShockwaveFlash.ShockwaveFlash.9", 8);
       },
       true},
      {"the kind of player is not installed", [&] { TPlatform::SetConfig("flashmajorversion", "10"); }, true},
      {"the movie file is missing", [&] { std::filesystem::remove(work_.Path() + "/assets/intro.swf"); }, true},
      {"the player cannot load the movie", [&] { players_.FailMovies(true); }, true},
      {"the display is broken", [&] { TPlatform::SetConfig("dxbroken", "1"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const size_t callsBefore = players_.Calls().size();
    {
      TMovieHost movie("intro.swf");
      EXPECT_FALSE(movie.Create(false, true, true));
      EXPECT_FALSE(movie.IsShowing());
      EXPECT_FALSE(movie.IsPlaying());
      EXPECT_EQ(MovieWindows(), 0) << "neither the player's window nor the blocker stays";
      EXPECT_EQ(players_.Current(), nullptr);
      EXPECT_TRUE(application_->IsMouseShown());
      EXPECT_FALSE(manager_->IsMovieShowing());
      EXPECT_FALSE(manager_->IsInputBlocked());
      EXPECT_EQ(TMovieHost::Showing(), nullptr);
    }
    const bool asked = players_.Calls().size() > callsBefore;
    EXPECT_EQ(asked, c.playerAsked);
    // Back to a machine with players and a movie.
    platform::Service<platform::MoviePlayers>::Install(&players_);
    players_.SetAvailable(true);
    players_.FailMovies(false);
    TPlatform::SetConfig("flashmajorversion", "");
    TPlatform::SetConfig("dxbroken", "0");
    work_.WriteFile("assets/intro.swf", "movie");
  }
}

TEST_F(MovieHostTest, AMovieBesideTheAssetsFolderIsFoundByItsOwnName) {
  work_.WriteFile("outro.swf", "movie");
  TMovieHost movie("outro.swf");
  ASSERT_TRUE(movie.Create(false, false, false));
  EXPECT_EQ(players_.Calls()[1], "SetMovie " + work_.Path() + "/outro.swf");
}

TEST_F(MovieHostTest, ABlockingMovieLiesOverABlockerAndNeverSeesARightClick) {
  TMovieHost movie("intro.swf");
  ASSERT_TRUE(movie.Create(false, true, true));
  EXPECT_TRUE(manager_->IsInputBlocked()) << "the event pump drops every mouse button meanwhile";
  const WindowHandle blocker = movie.GetBlockerWindow();
  ASSERT_NE(blocker, 0u);
  EXPECT_EQ(windows_.GetParent(blocker), main_);
  platform::Rect rect;
  ASSERT_TRUE(windows_.GetClientRect(blocker, rect));
  EXPECT_EQ(rect.Width(), 800);
  EXPECT_EQ(rect.Height(), 600);
  EXPECT_EQ(MovieWindows(), 2);  // the blocker and the player's window

  using namespace platform::msg;
  const struct {
    uint32_t message;
    bool reaches;
  } clicks[] = {{RButtonDown, false}, {RButtonUp, false}, {LButtonDown, true}, {LButtonUp, true}, {MouseMove, true}};
  for (const auto& click : clicks) EXPECT_EQ(players_.Deliver(click.message), click.reaches) << click.message;
  EXPECT_EQ(players_.Received(), (std::vector<uint32_t>{LButtonDown, LButtonUp, MouseMove}));

  movie.Close();
  EXPECT_FALSE(manager_->IsInputBlocked());
  EXPECT_FALSE(windows_.IsWindow(blocker));
  EXPECT_EQ(MovieWindows(), 0);
}

TEST_F(MovieHostTest, CloseDrawsOneBackgroundFrameAndGivesThePointerBackAsItWasAtTheStart) {
  TRenderer::GetInstance();
  TMovieHost movie("intro.swf");  // made while the pointer shows
  application_->ShowMouse(false);  // the game hid it before the movie
  ASSERT_TRUE(movie.Create(false, true, true));
  windows_.SetFocus(0);
  ClearBackEndCalls();
  movie.Close();
  EXPECT_EQ(BackEndCalls(), (Calls{"ResetPointer()", "BeginDraw(0)", "Begin2d()", "FillRect(0,0,800,600,1.000000,none)",
                                   "End2d()", "EndDraw(1)", "ResetPointer()"}));
  EXPECT_TRUE(application_->IsMouseShown()) << "as when the host was made, not as before Create";
  EXPECT_FALSE(manager_->IsMovieShowing());
  EXPECT_EQ(TMovieHost::Showing(), nullptr);
  EXPECT_EQ(windows_.GetFocus(), main_);
  EXPECT_EQ(players_.Calls().back(), "Release");

  ClearBackEndCalls();
  movie.Close();
  EXPECT_EQ(BackEndCalls(), Calls{}) << "a second Close finds nothing to end";
}

TEST_F(MovieHostTest, TheUsersCloseRequestEndsTheMovieThroughTheWindowManager) {
  {
    TMovieHost movie("intro.swf");
    ASSERT_TRUE(movie.Create(false, true, true));
    manager_->StopMovieAndResume();
    EXPECT_FALSE(movie.IsShowing());
    EXPECT_FALSE(manager_->IsMovieShowing());
    EXPECT_FALSE(manager_->IsInputBlocked());
  }
  // The window script's movies are hosts too: its own handling ends them.
  {
    TWindowScript script;
    script.SetMovieFactory(MovieHostFactory());
    manager_->SetScript(&script);
    ASSERT_TRUE(script.StartMovie("intro.swf", true, true));
    EXPECT_TRUE(script.IsMoviePlaying());
    EXPECT_TRUE(manager_->IsInputBlocked());
    manager_->StopMovieAndResume();
    EXPECT_FALSE(script.IsMoviePlaying());
    EXPECT_FALSE(manager_->IsMovieShowing());
    EXPECT_FALSE(manager_->IsInputBlocked());
    // Without a player the script starts nothing, and its splash shows its picture instead.
    players_.SetAvailable(false);
    EXPECT_FALSE(script.StartMovie("intro.swf", true, false));
    manager_->SetScript(nullptr);
  }
}

TEST_F(MovieHostTest, ABrokenDisplayDuringTheStartEndsTheMovieAgain) {
  TRenderer::GetInstance();
  backEnd_->onFlipToGdi = [] { TPlatform::SetConfig("dxbroken", "1"); };
  TMovieHost movie("intro.swf");
  EXPECT_TRUE(movie.Create(false, true, false));
  EXPECT_FALSE(movie.IsShowing());
  EXPECT_FALSE(manager_->IsMovieShowing());
  TPlatform::SetConfig("dxbroken", "0");
}

}  // namespace
}  // namespace ui_test
