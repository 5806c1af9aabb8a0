// The device context and the display device: which 3-D device is taken, which display
// mode and depth, what the adapter's identity sets, and what a failed creation leaves
// for the next one.
#include "backend/display/dx_context.h"
#include "tests/backend/display/display_fixture.h"

namespace display_test {
namespace {

TEST_F(DisplayTest, DeviceIsChosenByItsCapabilities) {
  struct Case {
    const char* name;
    void (*change)(DeviceCaps&);
    bool usable;
    const char* logLine;
    bool squareOnly;
  };
  const Case cases[] = {
      {"the default device", [](DeviceCaps&) {}, true, nullptr, false},
      {"software rasteriser", [](DeviceCaps& c) { c.deviceCaps &= ~kDeviceHardwareRasterization; }, false,
       "TDXContext::Create failed! Could not find a hardware renderer.", false},
      {"no Gouraud colour", [](DeviceCaps& c) { c.triangleShadeCaps = 0; }, false,
       "TDXContext::Create failed! Could not find a hardware renderer.", false},
      {"cannot render at 32 bits", [](DeviceCaps& c) { c.renderBitDepths = kRenderDepth16; }, false,
       "TDXContext::Create failed! Could not find a hardware renderer.", false},
      {"textures of 512 x 1024 at most", [](DeviceCaps& c) { c.maxTextureWidth = 512; }, false,
       "TDXContext::Create - context does not support 1024x1024 textures! Failing!", false},
      {"square textures only", [](DeviceCaps& c) { c.textureCaps |= kTextureCapsSquareOnly; }, true, nullptr, true},
      {"aspect ratio below 64", [](DeviceCaps& c) { c.maxTextureAspectRatio = 32; }, true, nullptr, true},
      {"aspect ratio of exactly 64", [](DeviceCaps& c) { c.maxTextureAspectRatio = 64; }, true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    soft::SoftDisplayConfig config = soft::SoftDisplayConfig::Defaults();
    c.change(config.device.caps);
    MakeDisplay(config);
    TDisplayHandler& handler = Start();
    handler.SetDisplay(800, 600, true, true, true, false);  // full screen: no fallback to a window
    EXPECT_EQ(handler.IsDeviceUsable(), c.usable);
    if (c.logLine) {
      EXPECT_TRUE(Logged(c.logLine));
    }
    if (c.usable) {
      EXPECT_EQ(handler.IsSquareTexturesOnly(), c.squareOnly);
    }
  }
}

TEST_F(DisplayTest, AdapterDescriptionDecidesAboutIndexedDrawing) {
  struct Case {
    const char* description;
    bool broken;
  };
  const Case cases[] = {
      {"Intel(R) 82845G/GL/GE/PE/GV Graphics Controller", true},
      {"Intel 82810E Chipset", true},
      {"Mobile Intel 965 Express Chipset", true},
      {"Intel 1965X Chipset", false},
      {"Intel G965", false},
      {"Other 82845", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    TearDown();
    SetUp();
    soft::SoftDisplayConfig config = soft::SoftDisplayConfig::Defaults();
    config.identity.description = c.description;
    MakeDisplay(config);
    StartDisplay(false);
    EXPECT_EQ(TPlatform::GetConfig("brokenindexedverts", "0"), c.broken ? "1" : "0");
    EXPECT_TRUE(Logged(std::string("  Description: '") + c.description + "'"));
  }
}

TEST_F(DisplayTest, FullScreenDepthFollowsTheModesAndTheVideoMemory) {
  struct Case {
    const char* name;
    std::vector<uint32_t> depths;
    uint64_t videoMemory;
    uint32_t asked;
    uint32_t chosen;
    const char* logLine;
  };
  const Case cases[] = {
      {"asked depth offered", {16, 24, 32}, 256ull << 20, 32, 32, "Created screen at 32 bpp."},
      {"16 bits before 24", {16, 24}, 256ull << 20, 32, 16, "Created screen at 32 bpp."},
      {"little video memory", {16, 32}, 8ull << 20, 32, 16, "Created screen at 16 bpp."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    soft::SoftDisplayConfig config = soft::SoftDisplayConfig::Defaults();
    config.modes.clear();
    for (uint32_t depth : c.depths) config.modes.push_back(DisplayMode{800, 600, depth, 60});
    config.videoMemoryBytes = c.videoMemory;
    MakeDisplay(config);
    CDisplay display;
    ASSERT_EQ(display.CreateFullScreenDisplay(mainWindow_, 800, 600, c.asked, 0), kDisplayOk);
    EXPECT_EQ(Display().CurrentMode().bitsPerPixel, c.chosen);
    EXPECT_TRUE(Logged(c.logLine));
  }
}

TEST_F(DisplayTest, FailingDefaultAdapterMovesOnToTheAdapterFoundByGuid) {
  Display().Faults().Inject(soft::FaultSite::SetDisplayMode, kDisplayUnsupportedMode, 1);
  CDisplay display;
  EXPECT_EQ(display.CreateFullScreenDisplay(mainWindow_, 800, 600, 32, 0), kDisplayOk);
  EXPECT_TRUE(Logged("Failed to create screen at 32 bpp."));
  EXPECT_TRUE(Logged("Created screen at 32 bpp."));
  EXPECT_TRUE(MessageBoxTexts().empty());
  EXPECT_NE(display.GetBackBuffer(), nullptr);
}

TEST_F(DisplayTest, NoAdapterLeftIsToldInABoxOnlyBeforeTheFirstDisplay) {
  for (bool createdBefore : {false, true}) {
    SCOPED_TRACE(createdBefore ? "a display was made before" : "the first display");
    TearDown();
    SetUp();
    CDisplay display;
    if (createdBefore) {
      ASSERT_EQ(display.CreateFullScreenDisplay(mainWindow_, 800, 600, 32, 0), kDisplayOk);
    }
    // The default adapter and the one found by GUID both refuse the mode.
    Display().Faults().Inject(soft::FaultSite::SetDisplayMode, kDisplayUnsupportedMode, 2);
    EXPECT_EQ(display.CreateFullScreenDisplay(mainWindow_, 800, 600, 32, 0), kDisplayFail);
    EXPECT_TRUE(Logged("Failed to create a DirectDraw device after trying all GUIDs"));
    EXPECT_EQ(MessageBoxTexts().size(), createdBefore ? 0u : 1u);
  }
}

TEST_F(DisplayTest, DisplaySurfacesNeedADriverAndAPlaceForTheAnswer) {
  CDisplay display;
  std::unique_ptr<CSurface> surface;
  EXPECT_EQ(display.CreateSurface(&surface, 16, 16, nullptr, nullptr), kDisplayNullPointer);
  ASSERT_EQ(display.CreateWindowedDisplay(mainWindow_, 0, 320, 240, false, 0), kDisplayOk);
  EXPECT_EQ(display.CreateSurface(nullptr, 16, 16, nullptr, nullptr), kDisplayInvalidArgument);
  const PixelFormat format = pixel_formats::kA8R8G8B8;
  ASSERT_EQ(display.CreateSurface(&surface, 16, 8, &format, nullptr), kDisplayOk);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->desc.width, 16u);
  EXPECT_EQ(surface->desc.height, 8u);
  EXPECT_EQ(surface->desc.format, format);
  EXPECT_NE(surface->desc.caps & kSurfaceOffscreenPlain, 0u);
  // A failed creation leaves no surface behind.
  Display().Faults().Inject(soft::FaultSite::CreateSurface, kDisplayOutOfVideoMemory, 1);
  EXPECT_EQ(display.CreateSurface(&surface, 16, 8, &format, nullptr), kDisplayOutOfVideoMemory);
  EXPECT_EQ(surface, nullptr);
}

TEST_F(DisplayTest, PresentWaitsOutAFlipInProgressAndGivesBackLostSurfaces) {
  CDisplay display;
  ASSERT_EQ(display.CreateFullScreenDisplay(mainWindow_, 800, 600, 32, 0), kDisplayOk);
  const uint64_t before = Display().PresentCount();
  Display().Faults().Inject(soft::FaultSite::Flip, kDisplayWasStillDrawing, 3);
  EXPECT_EQ(display.Present(), kDisplayOk);
  EXPECT_EQ(Display().PresentCount(), before + 1);

  Display().LoseAllSurfaces();
  EXPECT_EQ(display.Present(), kDisplaySurfaceLost);
  EXPECT_FALSE(display.GetFrontBuffer()->IsLost());
  EXPECT_FALSE(display.GetBackBuffer()->IsLost());
  EXPECT_EQ(display.Present(), kDisplayOk);
}

TEST_F(DisplayTest, WindowedDisplayGivesTheWindowAFrameAndKeepsItInTheWorkArea) {
  struct Case {
    const char* name;
    uint32_t flags;
    Rect before;
    Rect after;
    bool restyled;
  };
  const Case cases[] = {
      {"inside the work area", 0, Rect{200, 100, 300, 200}, Rect{200, 100, 840, 580}, true},
      {"above and left of it", 0, Rect{-50, 10, 50, 110}, Rect{0, 40, 640, 520}, true},
      {"embedded: left alone", CDisplay::kEmbedded, Rect{-50, 10, 50, 110}, Rect{-50, 10, 50, 110}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    windows_.SetWorkArea(Rect{0, 40, 1920, 1040});
    windows_.MoveBySystem(mainWindow_, c.before);
    windows_.SetStyle(mainWindow_, style::Popup | style::Visible);
    CDisplay display;
    ASSERT_EQ(display.CreateWindowedDisplay(mainWindow_, 0, 640, 480, false, c.flags), kDisplayOk);
    Rect rect;
    ASSERT_TRUE(windows_.GetWindowRect(mainWindow_, rect));
    EXPECT_EQ(rect.left, c.after.left);
    EXPECT_EQ(rect.top, c.after.top);
    EXPECT_EQ(rect.right, c.after.right);
    EXPECT_EQ(rect.bottom, c.after.bottom);
    const uint32_t windowStyle = windows_.GetStyle(mainWindow_);
    EXPECT_EQ((windowStyle & style::Popup) == 0, c.restyled);
    EXPECT_EQ((windowStyle & (style::Caption | style::ThickFrame | style::MinimiseBox)) != 0, c.restyled);
    EXPECT_NE(windowStyle & style::Visible, 0u);
    EXPECT_EQ(display.GetBackBuffer()->GetDesc().width, 640u);
  }
}

TEST_F(DisplayTest, ExactlyTheDesktopsSizeCannotHoldAWindow) {
  MakeDisplay(WithDesktop(DisplayMode{800, 600, 32, 60}));
  TDXContext context;
  EXPECT_FALSE(context.Create(mainWindow_, false, 800, 600, 32, 1));
  EXPECT_EQ(context.GetDevice(), nullptr);
  EXPECT_TRUE(context.Create(mainWindow_, false, 640, 480, 32, 1));
  EXPECT_NE(context.GetDevice(), nullptr);
}

TEST_F(DisplayTest, BackBufferOutsideVideoMemoryIsAskedForInVideoMemoryNextTime) {
  TDXContext context;
  Display().Faults().Inject(soft::FaultSite::CreateDevice, kDisplaySurfaceNotInVideoMemory, 1);
  EXPECT_FALSE(context.Create(mainWindow_, false, 800, 600, 32, 1));
  EXPECT_TRUE(context.IsBackBufferInVideoMemory());
  ASSERT_TRUE(context.Create(mainWindow_, false, 800, 600, 32, 1));
  EXPECT_NE(context.Display().GetBackBuffer()->GetDesc().caps & kSurfaceVideoMemory, 0u);
}

TEST_F(DisplayTest, DeviceWithoutPaletteCountsTheDesktopAsPalettised) {
  TDXContext context;
  Display().Faults().Inject(soft::FaultSite::CreateDevice, kDisplayNoPaletteAttached, 1);
  EXPECT_FALSE(context.Create(mainWindow_, true, 800, 600, 32, 1));
  EXPECT_EQ(context.GetColorCount(), 32);
}

TEST_F(DisplayTest, WindowedDisplayIsPresentedIntoTheWindowsArea) {
  TDisplayHandler& handler = StartDisplay(false);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 1, 1), nullptr);
  Renderer().EndDraw(true);
  const Point origin = handler.GetWindowOrigin();
  const FrameImage screen = Display().ScreenImage();
  ASSERT_GT(screen.width, origin.x + 800);
  EXPECT_EQ(screen.At(origin.x, origin.y), 0xFF0000FFu);
  EXPECT_EQ(screen.At(origin.x + 799, origin.y + 599), 0xFF0000FFu);
  EXPECT_NE(screen.At(origin.x + 800, origin.y), 0xFF0000FFu);
}

}  // namespace
}  // namespace display_test
