// Frames on the device, the pacing flags the window manager reads, the lost display and
// its restore with every asset, the broken state and running out of video memory.
#include <algorithm>
#include <future>
#include <thread>

#include "core/asset/asset_manager.h"
#include "tests/backend/display/display_fixture.h"
#include "tests/support/file_helpers.h"

namespace display_test {
namespace {

// An asset that counts how often it is asked to drop and rebuild its device resources.
class CountingAsset : public TAsset {
 public:
  int released = 0;
  int restored = 0;
  void ReleaseResources() override { ++released; }
  void RestoreResources() override { ++restored; }
};

class FramesTest : public DisplayTest {
 protected:
  std::shared_ptr<CountingAsset> RegisterAsset() {
    auto asset = std::make_shared<CountingAsset>();
    GetAssetManager()->SetAsset("counting", asset);
    return asset;
  }
  // Begins and presents `count` frames.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(Renderer().BeginDraw(false));
      Renderer().EndDraw(true);
    }
  }
};

TEST_F(FramesTest, FramePresentsTheBackBuffer) {
  StartDisplay(true);
  const uint64_t before = Display().PresentCount();
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 800, 600), TColor(1, 0, 0, 1), nullptr);
  Renderer().EndDraw(true);
  EXPECT_EQ(Display().PresentCount(), before + 1);
  const FrameImage frame = Display().PresentedFrame();
  ASSERT_EQ(frame.width, 800);
  EXPECT_EQ(frame.At(400, 300), 0xFFFF0000u);
}

TEST_F(FramesTest, FrameEndedWithoutPresentShowsNothing) {
  StartDisplay(true);
  const uint64_t before = Display().PresentCount();
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().EndDraw(false);
  EXPECT_EQ(Display().PresentCount(), before);
}

TEST_F(FramesTest, PacingFlagsFollowTheLastPresent) {
  struct Case {
    const char* name;
    bool fullScreen;
    soft::FaultSite site;
  };
  const Case cases[] = {{"full screen waits for the flip", true, soft::FaultSite::FlipStatus},
                        {"a window waits for the copy", false, soft::FaultSite::BltStatus}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TDisplayHandler& handler = StartDisplay(c.fullScreen);
    EXPECT_TRUE(handler.IsPresentDone());
    EXPECT_TRUE(platform_->IsPresentDone());
    Display().Faults().Inject(c.site, kDisplayWasStillDrawing, 1);
    EXPECT_FALSE(platform_->IsPresentDone());
    EXPECT_TRUE(handler.IsPresentDone());
  }
}

TEST_F(FramesTest, FrameIsSkippedWhileThePreviousFlipRuns) {
  TDisplayHandler& handler = StartDisplay(true);
  const uint32_t frames = handler.Data().frame.workingCount;
  Display().Faults().Inject(soft::FaultSite::FlipStatus, kDisplayWasStillDrawing, 1);
  EXPECT_FALSE(Renderer().BeginDraw(false));
  EXPECT_FALSE(Renderer().IsDrawing());
  EXPECT_EQ(handler.Data().frame.workingCount, frames);
  EXPECT_TRUE(Renderer().BeginDraw(false));
  EXPECT_EQ(handler.Data().frame.workingCount, frames + 1);
  Renderer().EndDraw(true);
}

TEST_F(FramesTest, CopyFrontStartsTheFrameFromTheShownPicture) {
  StartDisplay(true);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 1, 0, 1), nullptr);
  Renderer().EndDraw(true);
  ASSERT_TRUE(Renderer().BeginDraw(true));
  EXPECT_EQ(BackBuffer().At(10, 10), 0xFF00FF00u);
  Renderer().EndDraw(false);
}

TEST_F(FramesTest, WindowedFrameKeepsItsBackBufferWhenAskedToCopyTheFront) {
  StartDisplay(false);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 1, 1), nullptr);
  Renderer().EndDraw(true);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 800, 600), TColor(1, 0, 0, 1), nullptr);
  Renderer().EndDraw(false);
  // In a window the screen holds other programs' pixels too: nothing is copied back.
  ASSERT_TRUE(Renderer().BeginDraw(true));
  EXPECT_EQ(BackBuffer().At(10, 10), 0xFFFF0000u);
  Renderer().EndDraw(false);
}

TEST_F(FramesTest, LostDisplaySoonAfterADisplayChangeSetsTheDisplayAgain) {
  TDisplayHandler& handler = StartDisplay(true);
  auto asset = RegisterAsset();
  Frames(2);
  Display().LoseAllSurfaces();
  const int resets = host_.resets;
  EXPECT_FALSE(Renderer().BeginDraw(false) && (Renderer().EndDraw(false), false));
  EXPECT_TRUE(Logged("TRenderer::BeginDraw: DDERR_SURFACELOST on BeginScene"));
  EXPECT_TRUE(Logged("TPlatformData::Restore: Working count too small (2). Calling SetDisplay()"));
  EXPECT_EQ(host_.resets, resets + 1);
  EXPECT_GE(asset->released, 1);
  EXPECT_GE(asset->restored, 1);
  EXPECT_TRUE(handler.IsDeviceUsable());
}

TEST_F(FramesTest, LostDisplayAfterSomeFramesRestoresItsSurfacesAndAssets) {
  TDisplayHandler& handler = StartDisplay(true);
  auto asset = RegisterAsset();
  Frames(3);
  Display().LoseAllSurfaces();
  const int resets = host_.resets;
  const int redraws = host_.redraws;
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().EndDraw(true);
  EXPECT_EQ(host_.resets, resets) << "the display was not set again";
  EXPECT_GT(host_.redraws, redraws);
  EXPECT_EQ(asset->released, 1);
  EXPECT_EQ(asset->restored, 1);
  EXPECT_EQ(handler.Data().frame.workingCount, 1u);
  EXPECT_EQ(TPlatform::GetConfig("dxbroken", ""), "0");
}

TEST_F(FramesTest, RestoreWhileAnotherProgramHoldsTheScreenWaitsOnce) {
  TDisplayHandler& handler = StartDisplay(true);
  Frames(3);
  Display().LoseAllSurfaces();
  Display().Faults().Inject(soft::FaultSite::TestCooperativeLevel, kDisplayExclusiveModeAlreadySet, 1);
  const uint32_t before = record_->time;
  handler.Restore();
  EXPECT_EQ(record_->time - before, 100u);
  EXPECT_TRUE(handler.Context().Display().GetBackBuffer()->IsLost());
}

TEST_F(FramesTest, RestoreAfterAModeChangeElsewhereSetsTheDisplayAgain) {
  TDisplayHandler& handler = StartDisplay(true);
  Frames(3);
  Display().ChangeModeExternally(DisplayMode{1024, 768, 32, 60});
  const int resets = host_.resets;
  handler.Restore();
  EXPECT_EQ(host_.resets, resets + 1);
  EXPECT_TRUE(handler.IsDeviceUsable());
  EXPECT_EQ(Display().CurrentMode().width, 800u);
}

TEST_F(FramesTest, RestoreFollowsWhatTheDisplayAnswers) {
  struct Fault {
    soft::FaultSite site;
    DisplayResult code;
    int times;
  };
  struct Case {
    const char* name;
    int frames;          // frames drawn since the display was set
    bool active;         // the window is active when the restore runs
    std::vector<Fault> faults;
    const char* logLine;  // null: none expected
    bool setsDisplay;    // the display is set again
    uint32_t sleptMs;
    bool broken;         // broken afterwards
  };
  const Case cases[] = {
      {"another program let go of the screen", 3, true,
       {{soft::FaultSite::TestCooperativeLevel, kDisplayNoExclusiveMode, 1}},
       "Restore: Test Cooperative level failed. Calling SetDisplay", true, 100, false},
      {"another program keeps the screen", 3, true,
       {{soft::FaultSite::TestCooperativeLevel, kDisplayNoExclusiveMode, 1},
        {soft::FaultSite::SetCooperativeLevel, kDisplayNoExclusiveMode, 5}},
       nullptr, false, 500, false},
      {"the screen is taken while the window is in the background", 3, false,
       {{soft::FaultSite::TestCooperativeLevel, kDisplayNoExclusiveMode, 1}}, nullptr, false, 0, false},
      {"the mode was changed", 3, true, {{soft::FaultSite::TestCooperativeLevel, kDisplayWrongMode, 1}}, nullptr, true,
       0, false},
      {"surfaces cannot come back in this mode", 3, true,
       {{soft::FaultSite::RestoreAllSurfaces, kDisplayWrongMode, 1}},
       "Restore: RestoreAllSurfaces resulted in DDERR_WRONGMODE. Calling SetDisplay.", true, 0, false},
      {"surfaces cannot come back at all", 3, true, {{soft::FaultSite::RestoreAllSurfaces, kDisplayFail, 1}},
       "RestoreAllSurfaces failed!", true, 0, false},
      {"too few frames in the background", 2, false, {}, nullptr, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TDisplayHandler& handler = StartDisplay(true);
    auto asset = RegisterAsset();
    Frames(c.frames);
    if (!c.active) windows_.ActivateOtherApplication();
    for (const Fault& f : c.faults) Display().Faults().Inject(f.site, f.code, f.times);
    const int resets = host_.resets;
    const uint32_t before = record_->time;
    handler.Restore();
    if (c.logLine) {
      EXPECT_TRUE(Logged(c.logLine));
    }
    EXPECT_EQ(host_.resets, resets + (c.setsDisplay ? 1 : 0));
    EXPECT_EQ(record_->time - before, c.sleptMs);
    EXPECT_EQ(handler.Data().IsBroken(), c.broken);
    // Every restore gives the assets' device resources up first; setting the display again
    // does once more.
    EXPECT_EQ(asset->released, c.setsDisplay ? 2 : 1);
    if (c.setsDisplay) {
      EXPECT_TRUE(handler.IsDeviceUsable());
    }
    EXPECT_EQ(Display().Faults().Pending(soft::FaultSite::SetCooperativeLevel), 0);
  }
}

TEST_F(FramesTest, FailedPresentRestoresTheDisplay) {
  struct Case {
    const char* name;
    bool fullScreen;
    soft::FaultSite site;
    DisplayResult code;
    const char* logLine;
  };
  const Case cases[] = {
      {"lost flip", true, soft::FaultSite::Flip, kDisplaySurfaceLost,
       "TPlatform::EndDraw: DDERR_SURFACELOST on UpdateFrame or EndScene"},
      {"lost copy into the window", false, soft::FaultSite::Blit, kDisplaySurfaceLost,
       "TPlatform::EndDraw: DDERR_SURFACELOST on UpdateFrame or EndScene"},
      {"failing flip", true, soft::FaultSite::Flip, kDisplayFail,
       "TPlatform::EndDraw: Unexpected error (see above) on UpdateFrame or EndScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TDisplayHandler& handler = StartDisplay(c.fullScreen);
    auto asset = RegisterAsset();
    Frames(3);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Display().Faults().Inject(c.site, c.code, 1);
    const uint64_t presents = Display().PresentCount();
    Renderer().EndDraw(true);
    EXPECT_EQ(Display().PresentCount(), presents);
    EXPECT_TRUE(Logged(c.logLine));
    if (c.code != kDisplaySurfaceLost) {
      EXPECT_TRUE(Logged("DX Error: the display call failed for a reason it did not give (0x80004005), File dxdisplayhandler, Line "));
    }
    EXPECT_EQ(asset->released, 1);
    EXPECT_EQ(asset->restored, 1);
    EXPECT_TRUE(handler.IsDeviceUsable());
    Frames(1);
  }
}

TEST_F(FramesTest, TexelOffsetIsSetOnceAndTheScreenStartsBlack) {
  TDisplayHandler& handler = StartDisplay(false);
  EXPECT_TRUE(handler.Data().texelOffsetCalibrated);
  EXPECT_FLOAT_EQ(handler.Data().texelOffset, -0.5f);
  const size_t clipDepth = Renderer().GetClipDepth();
  auto paint = [this] {
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().FillRect(TRect(0, 0, 800, 600), TColor(1, 0, 0, 1), nullptr);
    Renderer().EndDraw(false);
  };
  paint();
  handler.CalibrateTexelOffset();  // done once: the second call leaves the picture alone
  EXPECT_EQ(BackBuffer().At(400, 300), 0xFFFF0000u);

  handler.Data().texelOffsetCalibrated = false;  // as on a fresh display handler
  paint();
  handler.CalibrateTexelOffset();
  EXPECT_EQ(BackBuffer().At(0, 0), 0xFF000000u);
  EXPECT_EQ(BackBuffer().At(799, 599), 0xFF000000u);
  EXPECT_EQ(Renderer().GetClipDepth(), clipDepth) << "the calibration's clip rectangle is taken off again";
}

TEST_F(FramesTest, PointerPositionIsKeptUnlessTheScreenIsBusy) {
  TDisplayHandler& handler = StartDisplay(false);
  auto position = [&] {
    const TPointerPosition p = handler.GetPointerPosition();
    return std::make_pair(p.x, p.y);
  };
  EXPECT_EQ(position(), std::make_pair(-1, -1));
  windows_.MoveMouse(mainWindow_, 120, 80);
  handler.UpdatePointer(-1, -1);  // the pointer thread's call never makes a position known
  EXPECT_EQ(position(), std::make_pair(-1, -1));
  handler.UpdatePointer(120, 80);
  EXPECT_EQ(position(), std::make_pair(120, 80));
  windows_.MoveMouse(mainWindow_, 130, 90);
  handler.UpdatePointer(-1, -1);  // it reads where the mouse is now
  EXPECT_EQ(position(), std::make_pair(130, 90));

  // While another thread holds the screen the pointer thread's update gives up after a
  // short wait; the window procedure's would wait.
  std::promise<void> held, done;
  std::thread holder([&] {
    std::lock_guard<std::recursive_timed_mutex> lock(handler.Context().MouseMutex());
    held.set_value();
    done.get_future().wait();
  });
  held.get_future().wait();
  windows_.MoveMouse(mainWindow_, 300, 200);
  const TPointerPosition answer = handler.UpdatePointer(-1, -1);
  done.set_value();
  holder.join();
  EXPECT_EQ(answer.x, 130);
  EXPECT_EQ(position(), std::make_pair(130, 90));

  handler.ResetPointer();
  EXPECT_EQ(position(), std::make_pair(-1, -1));
}

TEST_F(FramesTest, NestedRestoreMarksTheDisplayBroken) {
  TDisplayHandler& handler = StartDisplay(true);
  handler.Data().guards.inRestore = true;
  handler.Restore();
  EXPECT_TRUE(handler.Data().IsBroken());
  EXPECT_EQ(TPlatform::GetConfig("dxbroken", ""), "1");
  EXPECT_FALSE(Renderer().BeginDraw(false));
  handler.Data().guards.inRestore = false;
}

TEST_F(FramesTest, FailedSceneEndMarksTheDisplayBroken) {
  TDisplayHandler& handler = StartDisplay(true);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Display().Faults().Inject(soft::FaultSite::EndScene, kDisplaySceneEndFailed, 1);
  const uint64_t before = Display().PresentCount();
  Renderer().EndDraw(true);
  EXPECT_EQ(Display().PresentCount(), before);
  EXPECT_TRUE(handler.Data().IsBroken());
  EXPECT_FALSE(handler.IsDeviceUsable());
  EXPECT_FALSE(handler.IsReady());
}

TEST_F(FramesTest, ThrottledBrokenMarkKeepsTheFirstTimeStamp) {
  TDisplayHandler& handler = StartDisplay(true);
  handler.MarkBrokenThrottled();
  const uint32_t first = handler.Data().brokenMark.time;
  TPlatform::SetConfig("dxbroken", "0");  // to see whether the second mark writes it
  record_->time += 200;
  handler.MarkBrokenThrottled();
  EXPECT_EQ(handler.Data().brokenMark.time, first);
  EXPECT_EQ(TPlatform::GetConfig("dxbroken", ""), "0");
  record_->time += 100;
  handler.MarkBrokenThrottled();
  EXPECT_EQ(handler.Data().brokenMark.time, first + 300);
  EXPECT_EQ(TPlatform::GetConfig("dxbroken", ""), "1");
}

TEST_F(FramesTest, OutOfVideoMemoryWhileDrawingSwitchesToLowMemoryVideo) {
  TDisplayHandler& handler = StartDisplay(false);
  Frames(3);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  ASSERT_TRUE(Renderer().Begin2d());
  Display().Faults().Inject(soft::FaultSite::DrawPrimitive, kDisplayOutOfVideoMemory, 1);
  Renderer().FillRect(TRect(0, 0, 10, 10), TColor(1, 1, 1, 1), nullptr);
  Renderer().End2d();
  Renderer().EndDraw(true);
  EXPECT_TRUE(Logged("DrawVertices out of video memory"));
  EXPECT_TRUE(Logged("OutOfVideoMemory triggered!"));
  EXPECT_EQ(TPlatform::GetConfig("dxbroken", ""), "1");
  const std::optional<std::string> saved = test_support::ReadWholeFile(common_.Join("display.xml"));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->rfind("<Settings", 0), 0u) << *saved;
  EXPECT_NE(saved->find("LowMemoryVideo=\"1\""), std::string::npos) << *saved;

  handler.Restore();
  EXPECT_EQ(MessageBoxTexts().size(), 1u);
  EXPECT_EQ(windows_.MessageBoxes().back().caption, "Reconfiguring");
  EXPECT_TRUE(handler.IsFullScreen());
  EXPECT_TRUE(handler.IsDeviceUsable());
  EXPECT_EQ(Display().CurrentMode().bitsPerPixel, 16u);
  EXPECT_EQ(handler.GetOption("16bitmode"), "1");
  EXPECT_FALSE(handler.SetFullScreen(false));
}

TEST_F(FramesTest, LowMemorySettingOfAnEarlierRunForcesSixteenBitFullScreen) {
  common_.WriteFile("display.xml", "<Settings LowMemoryVideo=\"1\"/>\n");
  TDisplayHandler& handler = StartDisplay(false);
  EXPECT_TRUE(Logged("Low memory video card setting enabled!"));
  EXPECT_TRUE(Logged("SetDisplay Forcing Fullscreen (MEMORY)"));
  EXPECT_TRUE(handler.IsFullScreen());
  EXPECT_EQ(Display().CurrentMode().bitsPerPixel, 16u);
}

TEST_F(FramesTest, BrokenDisplaySettingIsKeptOutOfAHostedPage) {
  host_.hostedPage = true;
  common_.WriteFile("display.xml", "<Settings LowMemoryVideo=\"1\"/>\n");
  TDisplayHandler& handler = StartDisplay(false);
  EXPECT_FALSE(Logged("Low memory video card setting enabled!"));
  EXPECT_FALSE(handler.IsFullScreen());
}

TEST_F(FramesTest, DamagedDisplayFileCountsAsNoSetting) {
  common_.WriteFile("display.xml", "<Settings LowMemoryVideo=\"yes");
  TDisplayHandler& handler = StartDisplay(false);
  EXPECT_FALSE(handler.IsFullScreen());
}

TEST_F(FramesTest, WindowedPresentWaitsForTheVerticalBlankOnlyWithVsync) {
  int waits = 0;
  Display().SetVerticalBlankWaiter([&waits] { ++waits; });
  TDisplayHandler& handler = StartDisplay(false);
  Frames(1);
  EXPECT_EQ(waits, 0);
  handler.SetVSync(true);
  Frames(2);
  EXPECT_EQ(waits, 2);
  handler.SetVSync(false);
  Frames(1);
  EXPECT_EQ(waits, 2);
}

TEST_F(FramesTest, FailingDeviceCallIsReportedWithItsCodeAndSource) {
  TDisplayHandler& handler = StartDisplay(true);
  Display().Faults().Inject(soft::FaultSite::BeginScene, kDisplayFail, 1);
  EXPECT_FALSE(Renderer().BeginDraw(false));
  EXPECT_TRUE(Logged("DX Error: the display call failed for a reason it did not give (0x80004005), File dxdisplayhandler, Line "));
  EXPECT_FALSE(handler.Data().frame.inScene);
  EXPECT_TRUE(Renderer().BeginDraw(false)) << "the next frame goes on";
  Renderer().EndDraw(true);
}

TEST_F(FramesTest, TextureThatFindsNoVideoMemoryReachesTheApplicationObject) {
  TDisplayHandler& handler = StartDisplay(false);
  Display().Faults().Inject(soft::FaultSite::CreateSurface, kDisplayOutOfVideoMemory, 1);
  auto texture = TTexture::CreateRenderTarget(64, 64, true);
  ASSERT_NE(texture, nullptr) << "the display is being reconfigured: the surface comes with its restore";
  EXPECT_EQ(TextureSurfaceOf(texture)->GetSurface(), nullptr);
  EXPECT_TRUE(Logged("OutOfVideoMemory triggered!"));
  EXPECT_TRUE(handler.Data().modeChoice.lowMemoryVideo);
  EXPECT_TRUE(handler.Data().modeChoice.reconfigurePending);
  EXPECT_TRUE(test_support::ReadWholeFile(common_.Join("display.xml")).has_value());
  // Told twice, it acts once.
  handler.OnOutOfVideoMemory();
  const std::vector<std::string> messages = log_.Messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "OutOfVideoMemory triggered!"), 1);
}

}  // namespace
}  // namespace display_test
