// Setting the display: windowed and full screen, the fallbacks between them and the
// messages that go with each, and what a working display leaves behind.
#include "tests/backend/display/display_fixture.h"

namespace display_test {
namespace {

TEST_F(DisplayTest, WindowedDisplayOnALargeDesktopIsReady) {
  TDisplayHandler& handler = StartDisplay(false);
  EXPECT_FALSE(handler.IsFullScreen());
  EXPECT_TRUE(handler.IsDeviceUsable());
  EXPECT_TRUE(handler.IsReady());
  int width = 0, height = 0;
  bool fullScreen = true;
  handler.GetDisplaySize(&width, &height, &fullScreen);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_FALSE(fullScreen);
  EXPECT_EQ(TPlatform::GetConfig("dxbroken", ""), "0");
  EXPECT_EQ(TPlatform::GetConfig("monitorfrequency", ""), "60");
  EXPECT_EQ(handler.GetOption("16bitmode"), "0");
  EXPECT_TRUE(MessageBoxTexts().empty());
  EXPECT_EQ(host_.resets, 1);
  EXPECT_TRUE(Logged("Device identifier:"));
}

TEST_F(DisplayTest, UnchangedDisplaySettingTouchesNothingAndStaysUsable) {
  TDisplayHandler& handler = StartDisplay(false);
  Device3D* device = handler.GetDevice();
  handler.SetDisplay(800, 600, false, false, false, false);
  EXPECT_EQ(handler.GetDevice(), device);
  EXPECT_EQ(host_.resets, 1);
  EXPECT_TRUE(handler.IsDeviceUsable());
}

TEST_F(DisplayTest, NestedDisplaySettingWaitsAndChangesNothing) {
  TDisplayHandler& handler = StartDisplay(false);
  Device3D* device = handler.GetDevice();
  const uint32_t before = record_->time;
  handler.Data().guards.inSetDisplay = true;  // as when a message handler calls in during a setting
  handler.SetDisplay(640, 480, true, true, false, false);
  handler.Data().guards.inSetDisplay = false;
  EXPECT_EQ(record_->time - before, 50u);
  EXPECT_EQ(handler.GetDevice(), device);
  EXPECT_FALSE(handler.IsFullScreen());
  EXPECT_EQ(host_.resets, 1);
}

TEST_F(DisplayTest, WindowAtTheScreensCornerIsCentredOthersStayWhereTheyAre) {
  struct Case {
    const char* name;
    Rect before;
    Point expected;
  };
  const Case cases[] = {
      {"at the corner", Rect{0, 0, 800, 600}, Point{(1920 - 800) / 2, (1080 - 600) / 2}},
      {"elsewhere", Rect{100, 50, 900, 650}, Point{100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    windows_.MoveBySystem(mainWindow_, c.before);
    StartDisplay(false);
    Rect rect;
    ASSERT_TRUE(windows_.GetWindowRect(mainWindow_, rect));
    EXPECT_EQ(rect.left, c.expected.x);
    EXPECT_EQ(rect.top, c.expected.y);
    EXPECT_EQ(rect.right - rect.left, 800);
  }
}

// Full screen moves the window to the screen's corner. Back in a window it returns to where
// the player had it, not to the middle; a start in full screen has no such place, and its
// first window is centred.
TEST_F(DisplayTest, BackFromFullScreenTheWindowIsWhereThePlayerHadIt) {
  struct Case {
    const char* name;
    bool startFullScreen;
    Rect moved;  // where the player moves the window before full screen (empty: not moved)
  };
  const Case cases[] = {
      {"moved by the player", false, Rect{137, 91, 937, 691}},
      {"left where it first showed", false, Rect{}},
      {"started in full screen", true, Rect{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TDisplayHandler& handler = StartDisplay(c.startFullScreen);
    if (c.moved.right > c.moved.left) windows_.MoveBySystem(mainWindow_, c.moved);
    Rect rect;
    ASSERT_TRUE(windows_.GetWindowRect(mainWindow_, rect));
    const Point expected = c.startFullScreen ? Point{(1920 - 800) / 2, (1080 - 600) / 2} : Point{rect.left, rect.top};
    // Twice there and back: the place is kept each time, not only the first.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(handler.SetFullScreen(true));
      ASSERT_TRUE(windows_.GetWindowRect(mainWindow_, rect));
      EXPECT_EQ(rect.left, 0) << "full screen covers the screen from its corner";
      ASSERT_TRUE(handler.SetFullScreen(false));
      ASSERT_TRUE(windows_.GetWindowRect(mainWindow_, rect));
      EXPECT_EQ(rect.left, expected.x) << "round " << round;
      EXPECT_EQ(rect.top, expected.y) << "round " << round;
      EXPECT_EQ(rect.right - rect.left, 800);
    }
  }
}

TEST_F(DisplayTest, GoingBackToAWindowIsRefusedWhereNoWindowCouldWork) {
  struct Case {
    const char* name;
    DisplayMode desktop;
    bool lowMemoryVideo;
    bool accepted;
    bool windowFits;  // what the display tells the options screen about the desktop
  };
  const Case cases[] = {
      {"a large true-colour desktop", {1920, 1080, 32, 60}, false, true, true},
      {"a desktop of the window's size", {800, 600, 32, 60}, false, false, false},
      {"a desktop wider but not taller", {1024, 600, 32, 60}, false, false, false},
      {"a desktop a pixel larger each way", {801, 601, 32, 60}, false, true, true},
      {"a palettised desktop", {1920, 1080, 8, 60}, false, false, true},
      {"low-memory video", {1920, 1080, 32, 60}, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.lowMemoryVideo) common_.WriteFile("display.xml", "<Settings LowMemoryVideo=\"1\"/>\n");
    MakeDisplay(WithDesktop(c.desktop));
    TDisplayHandler& handler = StartDisplay(true);
    ASSERT_TRUE(handler.IsFullScreen());
    EXPECT_EQ(handler.WindowFitsDesktop(), c.windowFits);
    EXPECT_EQ(handler.SetFullScreen(false), c.accepted);
    EXPECT_EQ(handler.IsFullScreen(), !c.accepted);
    EXPECT_TRUE(handler.IsDeviceUsable());
  }
}

TEST_F(DisplayTest, WindowedRequestIsForcedToFullScreenWhereTheWindowWouldNotFit) {
  struct Case {
    const char* name;
    DisplayMode desktop;
    const char* logLine;
  };
  const Case cases[] = {
      {"desktop of the window's size", {800, 600, 32, 60}, "SetDisplay Forcing Fullscreen (SMALL)"},
      {"palettised desktop", {1920, 1080, 8, 60}, "SetDisplay Forcing Fullscreen (PALLETTED)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MakeDisplay(WithDesktop(c.desktop));
    TDisplayHandler& handler = StartDisplay(false);
    EXPECT_TRUE(Logged(c.logLine));
    EXPECT_TRUE(handler.IsFullScreen());
    EXPECT_TRUE(handler.IsDeviceUsable());
    EXPECT_TRUE(MessageBoxTexts().empty());
  }
}

TEST_F(DisplayTest, DesktopOfSixteenColoursEndsTheProgram) {
  MakeDisplay(WithDesktop(DisplayMode{1920, 1080, 4, 60}));
  TDisplayHandler& handler = StartDisplay(true);
  ASSERT_EQ(MessageBoxTexts().size(), 1u);
  EXPECT_EQ(MessageBoxTexts()[0].rfind("DirectX requires that you have your screen set to 256 color mode", 0), 0u);
  EXPECT_EQ(host_.exits, std::vector<int>{-1});
  // Once fatal, every later display setting leaves at once.
  handler.SetDisplay(800, 600, true, true, false, false);
  EXPECT_EQ(host_.exits, (std::vector<int>{-1, -1}));
}

TEST_F(DisplayTest, FailedFullScreenFallsBackToAWindowWithItsMessage) {
  // The default adapter and the one found by GUID both refuse the mode.
  Display().Faults().Inject(soft::FaultSite::SetDisplayMode, kDisplayUnsupportedMode, 2);
  TDisplayHandler& handler = StartDisplay(true);
  EXPECT_FALSE(handler.IsFullScreen());
  EXPECT_TRUE(handler.IsDeviceUsable());
  EXPECT_TRUE(Logged("Failed to create screen at 32 bpp."));
  EXPECT_TRUE(Logged("Failed to create a DirectDraw device after trying all GUIDs"));
  const std::vector<std::string> expected = {
      "Sorry, but this product isn't compatible with your display. Try using a different display, if you have the "
      "option.",
      "Failed to initialize full screen mode. Your video card is not supported. Trying to run in a window."};
  EXPECT_EQ(MessageBoxTexts(), expected);
  EXPECT_TRUE(host_.exits.empty());
}

TEST_F(DisplayTest, FailureOfTheFallbackTooQuitsTheProgram) {
  Display().Faults().Inject(soft::FaultSite::SetDisplayMode, kDisplayUnsupportedMode, 2);
  Display().Faults().Inject(soft::FaultSite::CreateDevice, kDisplayFail, 1);
  TDisplayHandler& handler = StartDisplay(true);
  EXPECT_TRUE(Logged("ERROR FALLBACK FAILED"));
  EXPECT_EQ(host_.quits, 1);
  ASSERT_FALSE(MessageBoxTexts().empty());
  EXPECT_EQ(MessageBoxTexts().back(),
            "Failed to initialize full screen mode. Your video card is not supported. Trying to run in a window.");
  EXPECT_NE(std::find(MessageBoxTexts().begin(), MessageBoxTexts().end(),
                      "Failed to initialize window. Please try running the game again. If that doesn't help, try "
                      "changing the screen resolution and color depth. If that fails, then your video card does not "
                      "support this game."),
            MessageBoxTexts().end());
  EXPECT_FALSE(handler.IsDeviceUsable());
  // Fatal: the next setting ends the program.
  handler.SetDisplay(800, 600, false, true, false, false);
  EXPECT_EQ(host_.exits, std::vector<int>{-1});
}

TEST_F(DisplayTest, FailedWindowedDisplayInTheBackgroundIsMarkedBrokenQuietlyAndRestoredLater) {
  TDisplayHandler& handler = Start();
  windows_.ActivateOtherApplication();
  Display().Faults().Inject(soft::FaultSite::CreateDevice, kDisplayFail, 1);
  handler.SetDisplay(800, 600, false, true, false, false);
  EXPECT_TRUE(Logged("SetDisplay marking DirectX Broken: INACTIVE, BACKGROUND"));
  EXPECT_TRUE(MessageBoxTexts().empty());
  EXPECT_EQ(TPlatform::GetConfig("dxbroken", ""), "1");
  EXPECT_FALSE(handler.IsDeviceUsable());

  windows_.ActivateBySystem(mainWindow_);
  handler.Restore();
  EXPECT_TRUE(Logged("TPlatformData::Restore: mDirectDraw NULL. Calling SetDisplay()"));
  EXPECT_TRUE(handler.IsDeviceUsable());
  EXPECT_EQ(TPlatform::GetConfig("dxbroken", ""), "0");
}

TEST_F(DisplayTest, WindowWithoutVideoMemoryFallsBackToFullScreenForTheRun) {
  Display().Faults().Inject(soft::FaultSite::CreateSurface, kDisplayOutOfVideoMemory, 1);
  TDisplayHandler& handler = StartDisplay(false);
  EXPECT_TRUE(handler.IsFullScreen());
  EXPECT_EQ(MessageBoxTexts(),
            std::vector<std::string>{"Cannot run in a window: Insufficient video memory. Switching to full screen."});
  // Going back to a window is refused from now on.
  EXPECT_FALSE(handler.SetFullScreen(false));
  EXPECT_TRUE(handler.IsFullScreen());
}

TEST_F(DisplayTest, SwitchingBetweenWindowAndFullScreen) {
  TDisplayHandler& handler = StartDisplay(false);
  EXPECT_TRUE(handler.SetFullScreen(true));
  EXPECT_TRUE(handler.IsFullScreen());
  EXPECT_TRUE(handler.IsDeviceUsable());
  EXPECT_EQ(Display().CurrentMode().width, 800u);
  EXPECT_TRUE(handler.SetFullScreen(false));
  EXPECT_FALSE(handler.IsFullScreen());
  EXPECT_TRUE(handler.IsDeviceUsable());
}

TEST_F(DisplayTest, AntialiasingIsDroppedWhenTheDisplayRefusesIt) {
  TDisplayHandler& handler = Start();
  handler.SetOption("hint_antialias", "1");
  handler.SetOption("antialias", "1");
  Display().Faults().Inject(soft::FaultSite::CreateSurface, kDisplayFail, 1);
  platform_->SetDisplay(800, 600, false);
  EXPECT_TRUE(handler.IsDeviceUsable());
  EXPECT_EQ(handler.GetOption("hint_antialias"), "0");
  EXPECT_EQ(handler.GetOption("antialias"), "0");
}

TEST_F(DisplayTest, OptionsAnswerOnlyTheKeysTheyKnow) {
  TDisplayHandler& handler = StartDisplay(false);
  handler.SetOption("new_subtractive", "1");
  handler.SetOption("new_render_blend", "1");
  handler.SetOption("texture_rectangle", "1");
  EXPECT_EQ(handler.GetOption("new_subtractive"), "1");
  EXPECT_EQ(handler.GetOption("new_render_blend"), "");
  EXPECT_EQ(handler.GetOption("texture_rectangle"), "");
  handler.SetOption("new_subtractive", "0");
  EXPECT_EQ(handler.GetOption("new_subtractive"), "0");

  // Antialiasing also reaches the device at once.
  handler.SetOption("antialias", "1");
  EXPECT_EQ(handler.GetOption("antialias"), "1");
  EXPECT_EQ(handler.GetDevice()->GetRenderState(RenderState::Antialias), kAntialiasSortIndependent);
  handler.SetOption("antialias", "0");
  EXPECT_EQ(handler.GetDevice()->GetRenderState(RenderState::Antialias), kAntialiasNone);
}

}  // namespace
}  // namespace display_test
