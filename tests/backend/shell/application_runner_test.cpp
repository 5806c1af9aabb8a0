// The runner: the start-up values it stores, the road through the game's main function and
// back, plug-in modules, the exits it takes, and what is gone after the shutdown.
#include "backend/shell/application_runner.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "backend/shell/platform_impl.h"
#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/app/settings.h"
#include "core/base/log.h"
#include "core/base/task.h"
#include "core/base/task_list.h"
#include "core/io/prefs.h"
#include "core/online/portal_modes.h"
#include "core/script/game_state.h"
#include "platform/api/os.h"
#include "tests/backend/shell/shell_fixture.h"
#include "tests/support/file_helpers.h"
#include "tests/support/str_print.h"

namespace shell_test {
namespace {

// What the game's main function saw, for the test to read after the run.
struct GameRun {
  bool called = false;
  std::string commandLine;
  std::map<std::string, std::string> settings;
  std::map<std::string, std::string> gameState;
  std::vector<int> events;
  WindowHandle mainWindow = 0;
  bool mainWindowWasChild = false;
  size_t handlers = 0;
  bool embedded = false;
  WindowHandle externalParent = 0;
  bool hostChannel = false;
  std::vector<int> taskPasses;
  bool pointerHidden = false;
};
GameRun gRun;

// Notes what it finds, then closes its window and plays until the quit, as a game does.
int RecordingGameMain(TPlatform* platform, const char* commandLine) {
  gRun.called = true;
  gRun.commandLine = commandLine;
  for (const char* key : {"installkey", "startupdir", "cheatcode", "alpha", "beta", "activex", "hwnd", "gamename"})
    gRun.settings[key] = TPlatform::GetConfig(key, "").c_str();
  if (TGameState* store = TGameState::GetGameState()) {
    for (const char* key : {"cmdline", "commondatadir", "userdatadir"})
      gRun.gameState[key] = store->GetState(key).c_str();
  }
  gRun.handlers = TGameState::GetHandlerCount();
  if (TGameState* store = TGameState::GetGameState()) gRun.gameState["level"] = store->GetState("level").c_str();

  auto* record = dynamic_cast<TPlatformImpl*>(platform->GetRecord());
  if (record == nullptr) return 1;
  gRun.mainWindow = record->MainWindow();
  gRun.mainWindowWasChild = platform::windowing().GetParent(record->MainWindow()) != 0;
  gRun.embedded = record->IsEmbedded();
  gRun.externalParent = record->ExternalParent();
  gRun.hostChannel = record->GetHostChannel() != nullptr;

  platform::windowing().SendMessage(record->MainWindow(), platform::msg::Close, 0, 0);
  TEvent event;
  for (int turn = 0; turn < 1000; ++turn) {
    platform->GetEvent(event);
    if (event.type != kEventIdle && event.type != kEventNothing) gRun.events.push_back(event.type);
    if (event.type == kEventQuit) break;
    if (event.type == kEventCloseRequest) platform->PostQuit(0);
  }
  return 0;
}

// Notes the passes it is asked about and runs once.
class PassRecordingTask : public TTask {
 public:
  bool IsDue(int pass) override {
    gRun.taskPasses.push_back(pass);
    return true;
  }
  bool Run() override { return false; }
};

// Hands the platform's task list one task, then waits for the first idle event.
int IdleTaskGameMain(TPlatform* platform, const char*) {
  gRun.called = true;
  platform->GetTaskList()->Add(new PassRecordingTask());
  TEvent event;
  for (int turn = 0; turn < 100; ++turn) {
    platform->GetEvent(event);
    if (event.type == kEventIdle) break;
  }
  return 0;
}

// Notes the first player of the players file; starts one, "Ann", when there is none.
int PlayerNotingGameMain(TPlatform*, const char*) {
  gRun.called = true;
  TPrefs players;
  gRun.settings["player"] = players.GetString("name", "", 0).c_str();
  if (gRun.settings["player"].empty()) players.SetString("name", "Ann", 0, true);
  return 0;
}

// Hides the pointer through the application object and notes what the record saw.
int HidingGameMain(TPlatform* platform, const char*) {
  gRun.called = true;
  platform->ShowMouse(false);
  auto* record = dynamic_cast<TPlatformImpl*>(platform->GetRecord());
  gRun.pointerHidden = record != nullptr && !record->IsPointerVisible();
  return 0;
}

class RunnerTest : public ShellEnvironment {
 protected:
  void SetUp() override {
    ShellEnvironment::SetUp();
    gRun = GameRun();
  }
  void TearDown() override {
    SetLogFolder(nullptr);
    ShellEnvironment::TearDown();
  }
};

TEST_F(RunnerTest, StartsTheGameWithTheStartUpValuesAndTearsEverythingDown) {
  TPlatform::SetConfig("gamename", "Zint Run");
  const std::string startFolder = platform::os().WorkingFolder();
  const std::string line = "--multiple --cheat sesame options=alpha=1&beta=two";
  EXPECT_EQ(RunApplication(0, 0, line.c_str(), 1, RecordingGameMain, false), kRunFinished);

  ASSERT_TRUE(gRun.called);
  EXPECT_EQ(gRun.commandLine, line);
  EXPECT_EQ(gRun.settings["installkey"], "Zint Run");  // the game's, not its folder's
  EXPECT_EQ(gRun.settings["startupdir"], startFolder);
  EXPECT_EQ(gRun.settings["cheatcode"], "sesame");
  EXPECT_EQ(gRun.settings["alpha"], "1");
  EXPECT_EQ(gRun.settings["beta"], "two");
  EXPECT_EQ(gRun.settings["activex"], "");
  EXPECT_EQ(gRun.settings["hwnd"], std::to_string(gRun.mainWindow));
  EXPECT_EQ(gRun.settings["gamename"], "Zint Run");
  const std::string user = platform::os().SpecialFolderPath(platform::SpecialFolder::UserData);
  EXPECT_EQ(gRun.gameState["cmdline"], line);
  EXPECT_EQ(gRun.gameState["userdatadir"], user + "/Mossgrave/Zint Run");
  EXPECT_EQ(gRun.gameState["commondatadir"],
            platform::os().SpecialFolderPath(platform::SpecialFolder::CommonData) + "/Mossgrave/Zint Run");
  EXPECT_FALSE(gRun.mainWindowWasChild);
  EXPECT_EQ(gRun.events, (std::vector<int>{kEventCloseRequest, kEventQuit}));

  // Shutdown (its order: engine_test.cpp): the application object, the settings, the
  // window and the game state are gone.
  EXPECT_EQ(TPlatform::GetInstance(), nullptr);
  EXPECT_EQ(TPlatform::GetConfig("cheatcode", ""), str(""));
  EXPECT_FALSE(ws_.IsWindow(gRun.mainWindow));
  EXPECT_EQ(TGameState::GetGameState(), nullptr);
  EXPECT_EQ(GetGameStateHost(), nullptr);
}

// A shell whose library search finds the test-hook library built for these tests.
class HookShell : public platform::HeadlessShell {
 public:
  platform::LibraryHandle LoadLibrary(const std::string& name, std::string* error) override {
    asked.push_back(name);
    return HeadlessShell::LoadLibrary(name == "qzHarness.dll" ? FH_TEST_HOOK_LIBRARY : name, error);
  }
  std::vector<std::string> asked;
};

TEST_F(RunnerTest, TheTestHookMayReplaceTheCommandLine) {
  HookShell hookShell;
  hookShell.SetExecutablePath(programFolder_.Join("Brellum-Zint"));
  platform::Service<platform::Shell>::ScopedInstall installed(&hookShell);
  RunApplication(0, 0, "--hook-me", 1, RecordingGameMain, false);
  ASSERT_FALSE(hookShell.asked.empty());
  EXPECT_EQ(hookShell.asked[0], "qzHarness.dll");
  ASSERT_TRUE(gRun.called);
  EXPECT_EQ(gRun.commandLine, "--multiple --cheat hooked options=fromhook=yes");
  EXPECT_EQ(gRun.settings["cheatcode"], "hooked");
}

TEST_F(RunnerTest, TheTestHooksWindowIsToldToQuitWhenTheGameHasEnded) {
  HookShell hookShell;
  hookShell.SetExecutablePath(programFolder_.Join("Brellum-Zint"));
  platform::Service<platform::Shell>::ScopedInstall installed(&hookShell);
  const WindowHandle hookWindow = ws_.CreateHostWindow({0, 0, 10, 10});
  char line[64];
  std::snprintf(line, sizeof line, "--multiple --hook-window=%lx", static_cast<unsigned long>(hookWindow));
  ws_.ClearForeignMessages();
  RunApplication(0, 0, line, 1, RecordingGameMain, false);
  ASSERT_TRUE(gRun.called);
  ASSERT_FALSE(ws_.ForeignMessages().empty());
  EXPECT_EQ(ws_.ForeignMessages().back().window, hookWindow);
  EXPECT_EQ(ws_.ForeignMessages().back().message, platform::msg::Quit);
}

TEST_F(RunnerTest, EveryIdleEventRunsThePlatformsTasksInTheIdlePass) {
  RunApplication(0, 0, "--multiple", 1, IdleTaskGameMain, false);
  ASSERT_TRUE(gRun.called);
  EXPECT_EQ(gRun.taskPasses, (std::vector<int>{kIdlePass}));
}

TEST_F(RunnerTest, HidingThePointerReachesTheWindowsRecord) {
  RunApplication(0, 0, "--multiple", 1, HidingGameMain, false);
  ASSERT_TRUE(gRun.called);
  EXPECT_TRUE(gRun.pointerHidden);
}

TEST_F(RunnerTest, TheWindowTestModeIsItsOwnHostAndKeepsItsFilesBesideTheProgram) {
  RunApplication(0, 0, "--multiple --axtest", 1, RecordingGameMain, false);
  ASSERT_TRUE(gRun.called);
  EXPECT_TRUE(gRun.embedded);
  EXPECT_EQ(gRun.externalParent, gRun.mainWindow);
  EXPECT_FALSE(gRun.mainWindowWasChild);
  EXPECT_EQ(gRun.settings["activex"], "1");
  EXPECT_EQ(gRun.gameState["userdatadir"], programFolder_.Path());
  EXPECT_EQ(GetLogPath().Find(programFolder_.Path().c_str()), -1);  // the log stays where it was
  // The record leaves a window that is its own host to the host.
  EXPECT_TRUE(ws_.IsWindow(gRun.mainWindow));
  ws_.DestroyWindow(gRun.mainWindow);
}

TEST_F(RunnerTest, PortalSwitchesEnterTheirModesBeforePlugIns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The modes stay on for the process, so the run has a process of its own; it answers the
  // handlers the game saw and whether the second mode is on.
  EXPECT_EXIT(
      {
        RunApplication(0, 0, "--multiple -msn -zylom -pq=1", 1, RecordingGameMain, false);
        std::_Exit(static_cast<int>(gRun.handlers) * 10 + (IsZylomMode() ? 1 : 0));
      },
      ::testing::ExitedWithCode(31), "");  // "-pq=" enters the first mode a second time
}

TEST_F(RunnerTest, TheLogGoesToTheUserFolder) {
  TPlatform::SetConfig("gamename", "Zint Log");
  RunApplication(0, 0, "--multiple", 1, RecordingGameMain, false);
  const std::string user = platform::os().SpecialFolderPath(platform::SpecialFolder::UserData);
  EXPECT_EQ(GetLogPath(), str((user + "/Mossgrave/Zint Log/logfile.txt").c_str()));
}

// The player's file lies in their own data folder, and what it keeps is theirs whichever
// folder the game is run from: another copy of the program, started from another working
// folder under the same home, finds the player the first one made.
TEST_F(RunnerTest, APlayerIsKeptWhicheverFolderTheGameRunsFrom) {
  const std::string user = platform::os().SpecialFolderPath(platform::SpecialFolder::UserData);
  const std::string players = user + "/Mossgrave/Zint Two Folders/prefs.dat";
  std::remove(players.c_str());
  const std::string startFolder = platform::os().WorkingFolder();
  test_support::TempFolder otherProgramFolder, firstWorkingFolder, secondWorkingFolder;
  struct Run {
    test_support::TempFolder& program;
    test_support::TempFolder& working;
    const char* player;  // whom the run finds
  } const runs[] = {{programFolder_, firstWorkingFolder, ""}, {otherProgramFolder, secondWorkingFolder, "Ann"}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.program.Path() + " from " + run.working.Path());
    gRun = GameRun();
    shell_.SetExecutablePath(run.program.Join("Brellum-Zint"));
    ASSERT_TRUE(platform::os().ChangeWorkingFolder(run.working.Path()));
    TPlatform::SetConfig("gamename", "Zint Two Folders");
    TPlatform::SetConfig("encryptionkey", "two folders");
    RunApplication(0, 0, "--multiple", 1, PlayerNotingGameMain, false);
    ASSERT_TRUE(gRun.called);
    EXPECT_EQ(gRun.settings["player"], run.player);
  }
  platform::os().ChangeWorkingFolder(startFolder);
  std::remove(players.c_str());
}

TEST_F(RunnerTest, AFileWhoseNameMerelyContainsTheModuleMarkerIsTriedAsAPlugIn) {
  programFolder_.WriteFile("assets/notes.qzmod.txt", "not a library");
  programFolder_.WriteFile("assets/plain.txt", "not a plug-in either");
  TPlatform::SetConfig("gamename", "Zint Plugins");
  RunApplication(0, 0, "--multiple", 1, RecordingGameMain, false);
  ASSERT_TRUE(gRun.called);
  EXPECT_EQ(gRun.handlers, 0u);  // it failed and was dropped
  // The run logs into the user folder.
  const std::string log = test_support::ReadWholeFile(GetLogPath().c_str()).value_or("");
  EXPECT_NE(log.find("notes.qzmod.txt"), std::string::npos) << log;
  EXPECT_EQ(log.find("plain.txt"), std::string::npos);
}

#if defined(FH_PLUGIN_HANDLER) && defined(FH_PLUGIN_REFUSES)
TEST_F(RunnerTest, PlugInModulesAtTheTopOfTheAssetsJoinTheGameState) {
  const std::string handler = test_support::ReadWholeFile(FH_PLUGIN_HANDLER).value_or("");
  const std::string refuses = test_support::ReadWholeFile(FH_PLUGIN_REFUSES).value_or("");
  ASSERT_FALSE(handler.empty());
  programFolder_.WriteFile("assets/levels.qzmod", handler);
  programFolder_.WriteFile("assets/refuses.qzmod.so", refuses);
  programFolder_.WriteFile("assets/deeper/ignored.qzmod", handler);  // not at the top level
  TPlatform::SetConfig("gamename", "Zint Modules");
  RunApplication(0, 0, "--multiple", 1, RecordingGameMain, false);
  ASSERT_TRUE(gRun.called);
  EXPECT_EQ(gRun.handlers, 1u);             // the refusing one was dropped
  EXPECT_EQ(gRun.gameState["level"], "7");  // the module's handler filters what is read
}
#endif

TEST_F(RunnerTest, AHostWindowMakesTheGameAChildAndSkipsTheInstanceLock) {
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  shell_.SetLockHeldElsewhere(true);  // would end the program if it were asked
  char line[64];
  std::snprintf(line, sizeof line, "-wnd=%lx", static_cast<unsigned long>(host));
  RunApplication(0, 0, line, 1, RecordingGameMain, false);
  ASSERT_TRUE(gRun.called);
  EXPECT_TRUE(gRun.mainWindowWasChild);
  EXPECT_EQ(gRun.settings["activex"], "1");
  EXPECT_TRUE(ws_.IsWindow(host));
}

TEST_F(RunnerTest, AHostProgramsChannelLinksTheGameWhichKeepsItsOwnWindow) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
  shell_.SetLockHeldElsewhere(true);  // a hosted game skips the lock as with a host window
  char line[64];
  std::snprintf(line, sizeof line, "-wnd=%x", static_cast<unsigned>(fds[0]));
  RunApplication(0, 0, line, 1, RecordingGameMain, false);
  ASSERT_TRUE(gRun.called);
  EXPECT_TRUE(gRun.hostChannel);
  EXPECT_FALSE(gRun.mainWindowWasChild);
  EXPECT_FALSE(gRun.embedded);
  EXPECT_EQ(gRun.settings["activex"], "");
  // The game took its end and closed it when it ended: the host sees the hang-up.
  char ignored;
  EXPECT_EQ(::recv(fds[1], &ignored, 1, MSG_DONTWAIT), 0);
  ::close(fds[1]);
}

TEST_F(RunnerTest, WithoutItsWindowTheGameIsNotStartedAndEverythingIsTornDown) {
  ws_.FailWindowCreations(1);
  EXPECT_EQ(RunApplication(0, 0, "--multiple", 1, RecordingGameMain, false), kRunNoWindow)
      << "the program ends with a status that says so";
  EXPECT_FALSE(gRun.called);
  // The run logs into the user folder.
  const std::string log = test_support::ReadWholeFile(GetLogPath().c_str()).value_or("");
  EXPECT_NE(log.find("Error: the main window could not be created"), std::string::npos) << log;
  EXPECT_EQ(TPlatform::GetInstance(), nullptr);
}

TEST_F(RunnerTest, ExitCodes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunApplication(0, 0, "-wnd=0", 1, RecordingGameMain, false), ::testing::ExitedWithCode(255), "");
  EXPECT_EXIT(RunApplication(0, 0, "-wnd=12345", 1, RecordingGameMain, false), ::testing::ExitedWithCode(255),
              "");
  // A descriptor that is no host channel: a pipe anyone holding its other end could fill.
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  char line[64];
  std::snprintf(line, sizeof line, "-wnd=%x", static_cast<unsigned>(pipeFds[0]));
  EXPECT_EXIT(RunApplication(0, 0, line, 1, RecordingGameMain, false), ::testing::ExitedWithCode(255), "");
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
  shell_.SetLockHeldElsewhere(true);
  EXPECT_EXIT(RunApplication(0, 0, "", 1, RecordingGameMain, false), ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(gRun.called);
}

}  // namespace
}  // namespace shell_test
