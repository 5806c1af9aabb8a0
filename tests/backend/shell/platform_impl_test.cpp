// The platform record: construction (folders, single instance, version), the main window and
// its procedure, the clock, clipboard, hosted and embedded modes, and the pointer thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/shell/version_info.h"
#include "core/app/platform.h"
#include "core/app/settings.h"
#include "core/base/log.h"
#include "platform/api/os.h"
#include "tests/backend/shell/shell_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/str_print.h"

namespace shell_test {
namespace {

namespace msg = platform::msg;
namespace style = platform::style;

class PlatformRecordTest : public RecordTest {};

TVersionInfo NoVersion() { return TVersionInfo{}; }

TEST_F(PlatformRecordTest, TheMainWindowIsATopLevelWindowAsCreated) {
  MakeRecord("");
  const WindowHandle w = record_->MainWindow();
  const uint32_t styles = ws_.GetStyle(w);
  EXPECT_EQ(styles & (style::Caption | style::SysMenu | style::ThickFrame | style::MinimiseBox),
            style::Caption | style::SysMenu | style::ThickFrame | style::MinimiseBox);
  EXPECT_EQ(styles & style::Child, 0u);
  EXPECT_TRUE(ws_.GetExStyle(w) & platform::ex_style::AppWindow);
  EXPECT_EQ(ws_.GetWindowTitle(w), "Mossgrave");
  EXPECT_EQ(TPlatform::GetConfig("hwnd", ""), str(std::to_string(w).c_str()));
  EXPECT_EQ(record_->ClassName(), record_->MutexName().Substr(0, record_->MutexName().length() - 6) + "_WNDCLASS");
}

TEST_F(PlatformRecordTest, InsideAHostTheMainWindowIsAVisibleChild) {
  const WindowHandle host = ws_.CreateHostWindow({100, 100, 900, 700});
  record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  const WindowHandle w = record_->MainWindow();
  EXPECT_EQ(ws_.GetParent(w), host);
  EXPECT_EQ(ws_.GetStyle(w) & (style::Child | style::Visible), style::Child | style::Visible);
  EXPECT_EQ(ws_.GetExStyle(w), 0u);
}

TEST_F(PlatformRecordTest, ALostHostWindowEndsTheProgramWithMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 100, 100});
  ws_.DestroyWindow(host);
  record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
  record_->SetExternalParent(host);
  EXPECT_EXIT(record_->CreateMainWindow(), ::testing::ExitedWithCode(255), "");
}

TEST_F(PlatformRecordTest, TheCloseButtonNeverDestroysTheWindow) {
  ws_.RequestClose(window_);
  ws_.RequestClose(window_);
  Drain();
  EXPECT_TRUE(ws_.IsWindow(window_));
}

TEST_F(PlatformRecordTest, AHostMessageIsStoredInTheGameState) {
  ScopedGameState state;
  EXPECT_EQ(ws_.SendMessage(window_, msg::User, 42, 0), 1);
  EXPECT_EQ(state.Store().GetState("windowmessage"), str("42"));
}

TEST_F(PlatformRecordTest, MessagesForTheHostAreForwardedToIt) {
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  ws_.ClearForeignMessages();
  EXPECT_EQ(ws_.SendMessage(record_->MainWindow(), msg::User + 2, 7, 9), 1);
  ASSERT_EQ(ws_.ForeignMessages().size(), 1u);
  EXPECT_EQ(ws_.ForeignMessages()[0].message, msg::User + 2);
  EXPECT_EQ(ws_.ForeignMessages()[0].wParam, 7u);
  EXPECT_EQ(ws_.ForeignMessages()[0].lParam, 9);
}

TEST_F(PlatformRecordTest, TheClockKeepsCountingThroughTheWrap) {
  Clock().SetTimeMs(static_cast<int32_t>(0xFFFFFF00u));
  MakeRecord("");
  Clock().AdvanceMs(0x180);
  EXPECT_EQ(record_->Timer(), 0x180u);
}

TEST_F(PlatformRecordTest, ClipboardPlacesBytesAndPrefersUnicodeInUtf8Mode) {
  EXPECT_TRUE(record_->SetClipboardText("caf\xC3\xA9"));
  EXPECT_EQ(ws_.ClipboardTextSlot(), std::optional<std::string>("caf\xC3\xA9"));

  ws_.SetClipboardContents(std::string("plain"), std::u16string(u"wide \u00e9"));
  EXPECT_EQ(record_->GetClipboardText(), str("plain"));  // without UTF-8 the bytes are taken

  shell_.SetExecutablePath(programFolder_.Join("zint-utf8"));
  TPlatform::SetConfig("utf8mode", "1");
  MakeRecord("");
  ClearSettings();
  ws_.SetClipboardContents(std::string("plain"), std::u16string(u"wide \u00e9"));
  EXPECT_EQ(record_->GetClipboardText(), str("wide \xC3\xA9"));
  ws_.SetClipboardContents(std::nullopt, std::u16string(u"wide"));
  EXPECT_EQ(record_->GetClipboardText(), str(""));  // plain text is required

  ws_.SetClipboardFailing(true);
  EXPECT_FALSE(record_->SetClipboardText("x"));
  EXPECT_EQ(record_->GetClipboardText(), str(""));
}

TEST_F(PlatformRecordTest, InTheHostedModeFullScreenIsTheHostsWhileTheDisplayStaysWindowed) {
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str("-pq=7"), 1, true);
  record_->SetShellDisplay(&display_);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  ws_.ClearForeignMessages();

  record_->SetDisplay(800, 600, true);
  EXPECT_EQ(display_.setDisplays, (std::vector<std::string>{"800x600 window embedded"}));
  EXPECT_TRUE(record_->IsFullScreen());
  EXPECT_TRUE(record_->SetFullScreen(false));
  EXPECT_FALSE(record_->IsFullScreen());
  ASSERT_EQ(ws_.ForeignMessages().size(), 2u);
  EXPECT_EQ(ws_.ForeignMessages()[0].message, msg::User);
  EXPECT_EQ(ws_.ForeignMessages()[0].wParam, 1u);
  EXPECT_EQ(ws_.ForeignMessages()[1].wParam, 0u);
  EXPECT_FALSE(display_.fullScreen);
  // The host page sizes the game, so the desktop never keeps it full screen.
  display_.windowFits = false;
  EXPECT_TRUE(record_->WindowFitsDesktop());
}

// Outside a host page the display answers whether the game's window fits the desktop.
TEST_F(PlatformRecordTest, TheDisplayTellsWhetherAWindowFitsTheDesktop) {
  EXPECT_TRUE(record_->WindowFitsDesktop());  // no display yet: nothing keeps it full screen
  record_->SetShellDisplay(&display_);
  display_.windowFits = false;
  EXPECT_FALSE(record_->WindowFitsDesktop());
  display_.windowFits = true;
  EXPECT_TRUE(record_->WindowFitsDesktop());
  record_->SetShellDisplay(nullptr);
}

TEST_F(PlatformRecordTest, AnEmbeddedDisplayIsScaledToTheHostsWidth) {
  const WindowHandle host = ws_.CreateHostWindow({0, 0, 400, 300});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
  record_->SetShellDisplay(&display_);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  record_->SetDisplay(800, 600, false);
  bool embedded = false;
  EXPECT_FLOAT_EQ(record_->GetViewScale(&embedded), 0.5f);
  EXPECT_TRUE(embedded);
  EXPECT_EQ(display_.texelCalibrations, 1);
}

TEST_F(PlatformRecordTest, WithoutADisplayTheWindowTakesTheDisplaySizeAndTheTimerWakesThePump) {
  record_->SetDisplay(800, 600, false);
  platform::Rect client;
  ASSERT_TRUE(ws_.GetClientRect(window_, client));
  EXPECT_EQ(client.Width(), 800);
  EXPECT_EQ(client.Height(), 600);
  EXPECT_TRUE(ws_.IsVisible(window_));
  EXPECT_FALSE(record_->IsFullScreen());
  EXPECT_FALSE(record_->SetFullScreen(true));

  Drain();
  Clock().AdvanceMs(TPlatformImpl::kWakeTimerMs);
  EXPECT_EQ(Next().type, kEventNothing);  // the timer's message, reported as nothing
}

TEST_F(PlatformRecordTest, FoldersComeFromTheGameNameUnlessEmbeddedInAPage) {
  TPlatform::SetConfig("gamename", "Zint Test");
  MakeRecord("");
  record_->ResolveFolders();
  const std::string user = platform::os().SpecialFolderPath(platform::SpecialFolder::UserData);
  EXPECT_EQ(record_->UserFolder(), str((user + "/Mossgrave/Zint Test").c_str()));
  EXPECT_EQ(record_->GameName(), str("Zint Test"));

  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  record_->ResolveFolders();
  EXPECT_EQ(record_->UserFolder(), str(programFolder_.Path().c_str()));  // the program's folder
  EXPECT_EQ(record_->CommonFolder(), str(programFolder_.Path().c_str()));
}

TEST_F(PlatformRecordTest, TheWorkingFolderSwitchIsLoggedAndFollowed) {
  test_support::LogCapture log;
  test_support::TempFolder elsewhere;
  MakeRecord("-wd=\"" + elsewhere.Path() + "\" -msn");
  EXPECT_EQ(platform::os().WorkingFolder(), programFolder_.Path());  // the program's folder first
  record_->ResolveFolders();
  EXPECT_EQ(platform::os().WorkingFolder(), elsewhere.Path());
  EXPECT_TRUE(log.Contains("Switching current directory to: " + elsewhere.Path()));
}

TEST_F(PlatformRecordTest, GameNameFallsBackWithoutAVersionRecord) {
  TPlatformImpl fromVersion(0, "", 1, true);
  EXPECT_EQ(fromVersion.GameName(), str("Brellum Zint"));
  EXPECT_EQ(fromVersion.FileVersion(), str("1.0.0.1"));

  TPlatformImpl bare(0, "", 1, true, NoVersion());
  EXPECT_EQ(bare.GameName(), str("Fernhollow Application"));
  EXPECT_EQ(bare.FileVersion(), str(""));

  TVersionInfo padded = ProgramVersionInfo();
  padded.productName = " \t Padded Zint";
  TPlatformImpl fromPadded(0, "", 1, true, padded);
  EXPECT_EQ(fromPadded.GameName(), str("Padded Zint"));
  EXPECT_EQ(fromPadded.ProductName(), str("Padded Zint"));

  TPlatform::SetConfig("gamename", "Own Name");
  TPlatformImpl named(0, "", 1, true, NoVersion());
  EXPECT_EQ(named.GameName(), str("Own Name"));
  TPlatformImpl namedWithVersion(0, "", 1, true);
  EXPECT_EQ(namedWithVersion.GameName(), str("Own Name"));  // the game's own name wins
}

TEST_F(PlatformRecordTest, TitlesAreTakenInTheModesEncoding) {
  record_->SetWindowTitle("Caf\xE9");  // one byte a character outside UTF-8 mode
  EXPECT_EQ(ws_.GetWindowTitle(window_), "Caf\xC3\xA9");

  shell_.SetExecutablePath(programFolder_.Join("zint-utf8"));
  TPlatform::SetConfig("utf8mode", "1");
  MakeRecord("");
  ClearSettings();
  record_->SetWindowTitle("Caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(ws_.GetWindowTitle(window_), "Caf\xC3\xA9 \xE2\x82\xAC");
}

TEST_F(PlatformRecordTest, TheViewportScaleSettingSetsTheViewScale) {
  record_->OnSetting("viewportscale", "1.5");
  bool embedded = true;
  EXPECT_FLOAT_EQ(record_->GetViewScale(&embedded), 1.5f);
  EXPECT_FALSE(embedded);
  record_->OnSetting("viewportscale", "nonsense");  // not a scale: kept as it was
  EXPECT_FLOAT_EQ(record_->GetViewScale(nullptr), 1.5f);
}

TEST_F(PlatformRecordTest, InTheHostedModeTheHostsForegroundCountsAndLinksFirstShrinkItsPage) {
  const WindowHandle page = ws_.CreateHostWindow({0, 0, 1024, 768});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str("-pq=1"), 1, true);
  record_->SetExternalParent(page);
  record_->SetEmbedded(true);
  ASSERT_TRUE(record_->CreateMainWindow());
  ws_.SetForegroundWindow(page);
  EXPECT_TRUE(record_->IsForeground());  // an ancestor of the main window

  ASSERT_TRUE(record_->SetFullScreen(true));
  record_->OpenBrowser("https://example.org/");
  EXPECT_TRUE(ws_.IsMinimised(page));
}

TEST_F(PlatformRecordTest, TheInstanceNameIgnoresLetterCase) {
  shell_.SetExecutablePath("/Games/Brellum/ZINT");
  TPlatformImpl upper(0, "", 1, true);
  shell_.SetExecutablePath("/games/brellum/zint");
  TPlatformImpl lower(0, "", 1, true);
  EXPECT_EQ(upper.MutexName(), lower.MutexName());
  EXPECT_EQ(upper.MutexName(), str("/games/brellum/zint_MUTEX"));
}

TEST_F(PlatformRecordTest, ASecondInstanceEndsWithZeroAndTheFirstComesToTheFront) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  record_.reset();
  TPlatformImpl first(0, "", 1, false);
  // It ends at once with success, and says why, for a player who started it from a terminal.
  EXPECT_EXIT(TPlatformImpl(0, "", 1, false), ::testing::ExitedWithCode(0),
              "Another copy of this game is already running.*--multiple");

  // What the second start sends: the running one raises its window on its next idle turn.
  ASSERT_TRUE(first.CreateMainWindow());
  ws_.ShowWindow(first.MainWindow(), platform::show::Normal);
  ws_.ActivateOtherApplication();
  EXPECT_NE(ws_.GetForegroundWindow(), first.MainWindow());
  EXPECT_TRUE(shell_.SignalInstance(first.MutexName().c_str()));
  TEvent event;
  for (int i = 0; i < 2000 && ws_.GetForegroundWindow() != first.MainWindow(); ++i) first.GetEvent(event);
  EXPECT_EQ(ws_.GetForegroundWindow(), first.MainWindow());
}

TEST_F(PlatformRecordTest, MinimisingAWindowPausesTheSoundAndRestoringResumesIt) {
  ws_.MinimiseBySystem(window_);
  EXPECT_FALSE(record_->IsActive());
  ws_.RestoreBySystem(window_);
  EXPECT_TRUE(record_->IsActive());
  ASSERT_GE(calls_.size(), 2u);
  EXPECT_EQ(calls_.front(), "sound pause");
  EXPECT_EQ(calls_.back(), "sound resume");
}

TEST_F(PlatformRecordTest, OpeningALinkNeverGoesThroughACommandLine) {
  record_->OpenBrowser("https://example.org/a b;c");
  ASSERT_EQ(shell_.StartedPrograms().size(), 1u);
  EXPECT_EQ(shell_.StartedPrograms()[0].argument, "https://example.org/a b;c");

  const WindowHandle host = ws_.CreateHostWindow({0, 0, 800, 600});
  record_.reset();
  record_ = std::make_unique<TPlatformImpl>(0, str("-host=/opt/browser --x"), 1, true);
  record_->SetExternalParent(host);
  record_->SetEmbedded(true);
  record_->OpenBrowser("https://example.org/");
  ASSERT_EQ(shell_.StartedPrograms().size(), 2u);
  EXPECT_EQ(shell_.StartedPrograms()[1].program, "/opt/browser");
  EXPECT_EQ(shell_.StartedPrograms()[1].argument, "https://example.org/");
}

TEST_F(PlatformRecordTest, TheVSyncSettingReachesTheDisplay) {
  MakeRecord("", true);
  record_->OnSetting("vsync", "1");
  EXPECT_TRUE(display_.vsync);
  record_->OnSetting("vsync", "0");
  EXPECT_FALSE(display_.vsync);
}

// The pointer thread ------------------------------------------------------------------------

struct PointerCase {
  const char* name;
  bool display;
  bool manager;
  bool movie;
  bool usable;
  bool known;
  int sleepMs;
  bool drawn;
};

class PointerTurnTable : public ShellEnvironment, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerTurnTable, TurnDrawsWhenItMayAndPacesItself) {
  const PointerCase& c = GetParam();
  FakeDisplay display;
  FakeWindowManager::State manager;
  FakeWindowManager windowManager(manager);
  TPlatformImpl record(0, "", 1, true);
  record.StopPointerThread();  // the test takes the thread's turns itself
  if (c.display) record.SetShellDisplay(&display);
  if (c.manager) record.SetShellWindowManager(&windowManager);
  manager.movieShowing = c.movie;
  display.usable = c.usable;
  display.pointerKnown = c.known;
  EXPECT_EQ(record.PointerTurn(), c.sleepMs);
  EXPECT_EQ(display.pointerUpdates.load() > 0, c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    PlatformRecord, PointerTurnTable,
    ::testing::Values(PointerCase{"FollowsAKnownPointer", true, true, false, true, true, 16, true},
                      PointerCase{"SlowsDownWithoutAPosition", true, true, false, true, false, 250, true},
                      PointerCase{"LeavesTheDeviceAloneWhileUnusable", true, true, false, false, true, 250, false},
                      PointerCase{"LeavesThePointerToAMovie", true, true, true, true, true, 250, false},
                      PointerCase{"WaitsForTheWindowManager", true, false, false, true, true, 250, false},
                      PointerCase{"WaitsForTheDisplay", false, true, false, true, true, 250, false}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return info.param.name; });

TEST_F(PlatformRecordTest, ThePointerThreadRunsUntilStoppedAndStaysStopped) {
  FakeDisplay display;
  record_->SetShellDisplay(&display);
  EXPECT_TRUE(record_->IsPointerThreadRunning());
  for (int i = 0; i < 2000 && display.pointerUpdates.load() < 2; ++i) platform::os().SleepMs(1);
  EXPECT_GE(display.pointerUpdates.load(), 2);

  record_->StopPointerThread();
  EXPECT_FALSE(record_->IsPointerThreadRunning());
  // The teardown detaches the services after the stop: that must not bring the thread back.
  record_->SetShellWindowManager(nullptr);
  record_->SetShellDisplay(nullptr);
  record_->SetShellDisplay(&display);
  EXPECT_FALSE(record_->IsPointerThreadRunning());
  const int updates = display.pointerUpdates.load();
  platform::os().SleepMs(40);
  EXPECT_EQ(display.pointerUpdates.load(), updates);
}

}  // namespace
}  // namespace shell_test
