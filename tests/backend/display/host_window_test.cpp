// The display inside another program's window: the main window becomes its child, the
// messages that end the program instead of falling back, and the quiet windowed mode of
// the second portal host.
#include "tests/backend/display/display_fixture.h"

namespace display_test {
namespace {

class HostWindowTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    hostWindow_ = windows_.CreateHostWindow(Rect{50, 50, 1010, 770});
    host_.parent = hostWindow_;
    host_.embedded = true;
  }
  WindowHandle hostWindow_ = 0;
};

TEST_F(HostWindowTest, MainWindowBecomesAChildFillingTheHostWindow) {
  TDisplayHandler& handler = StartDisplay(false);
  EXPECT_TRUE(handler.IsDeviceUsable());
  EXPECT_EQ(windows_.GetParent(mainWindow_), hostWindow_);
  EXPECT_NE(windows_.GetStyle(mainWindow_) & style::Child, 0u);
  Rect client;
  windows_.GetClientRect(mainWindow_, client);
  EXPECT_EQ(client.right - client.left, 960);
  EXPECT_EQ(client.bottom - client.top, 720);
  EXPECT_EQ(handler.Context().GetClipperWindow(), mainWindow_);
}

TEST_F(HostWindowTest, EmbeddedDisplayIsScaledToTheHostWindow) {
  host_.scale = 1.2f;  // 960 / 800
  TDisplayHandler& handler = StartDisplay(false);
  ASSERT_TRUE(handler.IsDeviceUsable());
  EXPECT_EQ(handler.GetBackBuffer()->GetDesc().width, 960u);
  // The device viewport follows the scale: the whole 800 x 600 target covers 960 x 720.
  const Viewport viewport = handler.GetDevice()->GetViewport();
  EXPECT_EQ(viewport.width, 960u);
  EXPECT_EQ(viewport.height, 720u);
}

TEST_F(HostWindowTest, LostHostWindowEndsTheProgram) {
  TDisplayHandler& handler = Start();
  windows_.DestroyWindow(hostWindow_);
  handler.SetDisplay(800, 600, false, false, false, true);
  EXPECT_TRUE(Logged("Error: mExternalWindowParent is lost, exiting!"));
  EXPECT_EQ(host_.exits, std::vector<int>{-1});
}

TEST_F(HostWindowTest, WindowThatCannotFitEndsTheProgramWithItsMessage) {
  MakeDisplay(WithDesktop(DisplayMode{800, 600, 32, 60}));
  host_.hostedPage = false;
  TDisplayHandler& handler = Start();
  handler.SetDisplay(800, 600, false, false, false, true);
  ASSERT_EQ(MessageBoxTexts().size(), 1u);
  EXPECT_EQ(MessageBoxTexts()[0],
            "You cannot run this application at your current screen resolution. Change your display settings and "
            "run again.");
  EXPECT_EQ(host_.exits, std::vector<int>{-1});
}

TEST_F(HostWindowTest, FailureInsideAHostMarksBrokenAndWaitsBeforeTryingAgain) {
  TDisplayHandler& handler = Start();
  Display().Faults().Inject(soft::FaultSite::CreateDevice, kDisplayFail, 1);
  handler.SetDisplay(800, 600, false, true, false, true);
  EXPECT_TRUE(MessageBoxTexts().empty());
  EXPECT_TRUE(handler.Data().IsBroken());
  // Within a second of the mark nothing is tried.
  record_->time += 500;
  handler.SetDisplay(800, 600, false, true, false, true);
  EXPECT_FALSE(handler.IsDeviceUsable());
  record_->time += 600;
  handler.SetDisplay(800, 600, false, true, false, true);
  EXPECT_TRUE(handler.IsDeviceUsable());
}

TEST_F(HostWindowTest, DisplayIsNotSetAgainWithinASecondOfABrokenMark) {
  TDisplayHandler& handler = StartDisplay(false);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
  }
  handler.MarkBroken();
  record_->time += 500;
  // The restore clears the broken flag before its surfaces fail to come back; the mark's
  // time still holds the display setting off.
  Display().Faults().Inject(soft::FaultSite::RestoreAllSurfaces, kDisplayFail, 1);
  const int resets = host_.resets;
  handler.Restore();
  EXPECT_TRUE(Logged("RestoreAllSurfaces failed!"));
  EXPECT_EQ(host_.resets, resets);
  record_->time += 600;
  handler.Restore();
  EXPECT_EQ(host_.resets, resets + 1);
  EXPECT_TRUE(handler.IsDeviceUsable());
}

TEST_F(HostWindowTest, LowMemoryVideoInAHostedPageEndsTheProgram) {
  host_.hostedPage = true;
  TDisplayHandler& handler = Start();
  handler.Data().modeChoice.lowMemoryVideo = true;
  handler.SetDisplay(800, 600, false, true, false, true);
  ASSERT_EQ(MessageBoxTexts().size(), 1u);
  EXPECT_EQ(MessageBoxTexts()[0].rfind("You cannot run this application at your current screen resolution or bit "
                                       "depth (out of memory).",
                                       0),
            0u);
  EXPECT_EQ(host_.exits, std::vector<int>{-1});
}

TEST_F(DisplayTest, SecondPortalHostForcesAQuietWindow) {
  host_.zylom = true;
  TDisplayHandler& handler = StartDisplay(true);
  EXPECT_FALSE(handler.IsFullScreen());
  EXPECT_TRUE(handler.IsDeviceUsable());
}

TEST_F(DisplayTest, MinimisedWindowSetsNoDisplay) {
  TDisplayHandler& handler = Start();
  windows_.MinimiseBySystem(mainWindow_);
  const uint32_t before = record_->time;
  handler.SetDisplay(800, 600, false, true, false, false);
  EXPECT_EQ(record_->time - before, 100u);
  EXPECT_EQ(handler.GetDevice(), nullptr);
}

}  // namespace
}  // namespace display_test
