// The display: adapters, modes, the front surface with its back buffer, presenting and
// reading back the screen, the capabilities the program tests, and injected faults.
#include "platform/api/service.h"
#include "platform/headless/headless_windows.h"
#include "platform/soft/pixel_convert.h"
#include "tests/platform/soft/device_fixture.h"

namespace soft_test {
namespace {

using namespace platform;
using soft::FaultSite;

class Display : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(display_.CreateDriver(nullptr, &driver_), kDisplayOk); }

  SurfacePtr Primary(bool flipChain) {
    SurfaceRequest r;
    r.caps = kSurfacePrimary | (flipChain ? kSurfaceFlip | kSurfaceComplex | kSurface3DDevice : 0);
    r.backBufferCount = flipChain ? 1 : 0;
    SurfacePtr s;
    EXPECT_EQ(driver_->CreateSurface(r, &s), kDisplayOk);
    return s;
  }

  HeadlessDisplay display_;
  DisplayDriverPtr driver_;
};

TEST_F(Display, ModesCanBeListedSetAndRestored) {
  auto modes = driver_->EnumDisplayModes();
  EXPECT_NE(std::find(modes.begin(), modes.end(), DisplayMode{800, 600, 32, 60}), modes.end());
  EXPECT_NE(std::find(modes.begin(), modes.end(), DisplayMode{800, 600, 16, 60}), modes.end());
  SurfaceDesc mode;
  ASSERT_EQ(driver_->GetDisplayMode(&mode), kDisplayOk);
  EXPECT_EQ(mode.width, 1920u);
  EXPECT_EQ(mode.format, pixel_formats::kX8R8G8B8);

  EXPECT_EQ(driver_->SetDisplayMode(801, 600, 32), kDisplayUnsupportedMode);
  ASSERT_EQ(driver_->SetDisplayMode(800, 600, 16), kDisplayOk);
  ASSERT_EQ(driver_->GetDisplayMode(&mode), kDisplayOk);
  EXPECT_EQ(mode.width, 800u);
  EXPECT_EQ(mode.format, pixel_formats::kR5G6B5);
  ASSERT_EQ(driver_->RestoreDisplayMode(), kDisplayOk);
  ASSERT_EQ(driver_->GetDisplayMode(&mode), kDisplayOk);
  EXPECT_EQ(mode.width, 1920u);
}

// Owning the screen exclusively, a program's window covers each mode it sets from the
// corner; a program that shares the desktop keeps its window where it put it.
TEST_F(Display, AnExclusiveFullScreenWindowCoversTheModeItSets) {
  HeadlessWindowSystem windows;
  Service<WindowSystem>::ScopedInstall installed(&windows);
  ASSERT_TRUE(windows.RegisterWindowClass({"main", [&windows](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
                                             return windows.DefWindowProc(w, m, wp, lp);
                                           }, 0, kArrowCursor, true}));
  WindowDesc desc;
  desc.className = "main";
  desc.x = 30;
  desc.y = 40;
  desc.width = 480;
  desc.height = 360;
  const WindowHandle window = windows.CreateWindow(desc);
  ASSERT_NE(window, 0u);
  const Rect asCreated{30, 40, 510, 400};
  Rect placed;

  struct Case {
    uint32_t cooperation;
    uint32_t width, height;
    Rect expected;
  };
  const Case cases[] = {
      {kCooperativeNormal, 800, 600, asCreated},
      {kCooperativeExclusive | kCooperativeFullScreen, 800, 600, Rect{0, 0, 800, 600}},
      {kCooperativeExclusive | kCooperativeFullScreen, 1024, 768, Rect{0, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    windows.MoveWindow(window, asCreated.left, asCreated.top, asCreated.Width(), asCreated.Height());
    ASSERT_EQ(driver_->SetCooperativeLevel(window, c.cooperation), kDisplayOk);
    ASSERT_EQ(driver_->SetDisplayMode(c.width, c.height, 32), kDisplayOk);
    ASSERT_TRUE(windows.GetWindowRect(window, placed));
    EXPECT_EQ(placed, c.expected) << "cooperation " << c.cooperation << ", mode " << c.width << "x" << c.height;
  }
  // A mode that cannot be set moves nothing.
  windows.MoveWindow(window, asCreated.left, asCreated.top, asCreated.Width(), asCreated.Height());
  EXPECT_EQ(driver_->SetDisplayMode(801, 600, 32), kDisplayUnsupportedMode);
  ASSERT_TRUE(windows.GetWindowRect(window, placed));
  EXPECT_EQ(placed, asCreated);
  windows.DestroyWindow(window);
}

TEST_F(Display, FullScreenFlipShowsTheBackBufferOnTheScreen) {
  SurfacePtr front;
  SurfaceRequest r;
  r.caps = kSurfacePrimary | kSurfaceFlip | kSurfaceComplex | kSurface3DDevice;
  r.backBufferCount = 1;
  EXPECT_EQ(driver_->CreateSurface(r, &front), kDisplayNotInExclusiveMode);

  ASSERT_EQ(driver_->SetCooperativeLevel(1, kCooperativeExclusive | kCooperativeFullScreen), kDisplayOk);
  ASSERT_EQ(driver_->SetDisplayMode(800, 600, 32), kDisplayOk);
  front = Primary(true);
  SurfacePtr back;
  ASSERT_EQ(front->GetAttachedSurface(kSurfaceBackBuffer, &back), kDisplayOk);
  EXPECT_EQ(back->GetDesc().width, 800u);
  ASSERT_EQ(back->Fill(nullptr, 0x00336699), kDisplayOk);
  ASSERT_EQ(front->Flip(), kDisplayOk);
  FrameImage frame = display_.PresentedFrame();
  ASSERT_EQ(frame.width, 800);
  EXPECT_EQ(frame.At(400, 300), 0xFF336699u);
  // The old front picture is now in the back buffer.
  EXPECT_EQ(SurfaceImage(static_cast<soft::SoftSurface&>(*back)).At(0, 0) & 0xFFFFFF, 0u);
}

TEST_F(Display, WindowedPresentBlitsTheFrameIntoTheWindowsArea) {
  auto front = Primary(false);
  ASSERT_EQ(front->SetClipperWindow(7), kDisplayOk);
  SurfaceRequest r;
  r.caps = kSurfaceOffscreenPlain | kSurface3DDevice;
  r.width = 80;
  r.height = 60;
  SurfacePtr back;
  ASSERT_EQ(driver_->CreateSurface(r, &back), kDisplayOk);
  ASSERT_EQ(back->Fill(nullptr, 0x00FF8000), kDisplayOk);
  SurfaceRect window{100, 50, 180, 110};
  ASSERT_EQ(front->Blit(&window, back.get(), nullptr, kBlitWait | kBlitNoTearing), kDisplayOk);
  EXPECT_EQ(display_.PresentCount(), 1u);
  FrameImage frame = display_.PresentedFrame();
  ASSERT_EQ(frame.width, 80);
  ASSERT_EQ(frame.height, 60);
  EXPECT_EQ(frame.At(0, 0), 0xFFFF8000u);
  EXPECT_EQ(display_.ScreenImage().At(99, 50), 0xFF000000u);
}

TEST_F(Display, DeviceCapabilitiesSatisfyTheProgramsChecks) {
  auto devices = driver_->EnumDevices();
  ASSERT_EQ(devices.size(), 1u);
  const DeviceCaps& caps = devices[0].caps;
  EXPECT_TRUE(caps.deviceCaps & kDeviceHardwareRasterization);
  EXPECT_TRUE(caps.triangleShadeCaps & kShadeCapsColorGouraudRgb);
  EXPECT_TRUE(caps.triangleShadeCaps & kShadeCapsSpecularGouraudRgb);
  EXPECT_FALSE(caps.textureCaps & kTextureCapsSquareOnly);
  EXPECT_GE(caps.maxTextureAspectRatio, 64u);
  EXPECT_GE(caps.maxTextureWidth, 1024u);
  EXPECT_GE(caps.maxTextureHeight, 1024u);
  EXPECT_TRUE(caps.renderBitDepths & kRenderDepth16);
  EXPECT_TRUE(caps.renderBitDepths & kRenderDepth32);
  for (const PixelFormat& f : driver_->EnumDepthFormats(devices[0].id)) {
    EXPECT_EQ(f.flags, static_cast<uint32_t>(kPixelDepth));
    EXPECT_GE(__builtin_popcount(f.depthMask), 16);
  }
  EXPECT_TRUE(driver_->EnumDepthFormats(AdapterGuid{{1, 2, 3, 4}}).empty());
  // The texture formats include one with alpha per display depth.
  SurfacePtr target;
  SurfaceRequest r;
  r.caps = kSurfaceOffscreenPlain | kSurface3DDevice;
  r.width = r.height = 8;
  ASSERT_EQ(driver_->CreateSurface(r, &target), kDisplayOk);
  std::shared_ptr<Device3D> device;
  ASSERT_EQ(driver_->CreateDevice(devices[0].id, target, &device), kDisplayOk);
  auto formats = device->EnumTextureFormats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), pixel_formats::kA8R8G8B8), formats.end());
  EXPECT_NE(std::find(formats.begin(), formats.end(), pixel_formats::kA4R4G4B4), formats.end());
}

TEST_F(Display, TexturesRespectTheReportedLimits) {
  display_.Config().device.caps.textureCaps |= kTextureCapsPow2 | kTextureCapsSquareOnly;
  display_.Config().device.caps.maxTextureWidth = 512;
  SurfaceRequest r;
  r.caps = kSurfaceTexture;
  r.hasFormat = true;
  r.format = pixel_formats::kA8R8G8B8;
  SurfacePtr s;
  struct Case {
    uint32_t w, h;
    DisplayResult expected;
  };
  for (Case c : {Case{256, 256, kDisplayOk}, Case{100, 128, kDisplayUnsupportedMode},
                 Case{256, 128, kDisplayUnsupportedMode}, Case{1024, 1024, kDisplayUnsupportedMode}}) {
    r.width = c.w;
    r.height = c.h;
    EXPECT_EQ(driver_->CreateSurface(r, &s), c.expected) << c.w << "x" << c.h;
  }
  r.caps = kSurfaceTexture | kSurfaceMipmap;
  r.width = r.height = 64;
  ASSERT_EQ(driver_->CreateSurface(r, &s), kDisplayOk);
  EXPECT_EQ(s->GetDesc().mipLevels, 7u);
  SurfacePtr level;
  ASSERT_EQ(s->GetAttachedSurface(kSurfaceMipmap, &level), kDisplayOk);
  EXPECT_EQ(level->GetDesc().width, 32u);
}

TEST_F(Display, InjectedFaultsAreAnsweredOnceEachInOrder) {
  display_.Faults().Inject(FaultSite::TestCooperativeLevel, kDisplayNoExclusiveMode);
  display_.Faults().Inject(FaultSite::TestCooperativeLevel, kDisplayExclusiveModeAlreadySet);
  EXPECT_EQ(driver_->TestCooperativeLevel(), kDisplayNoExclusiveMode);
  EXPECT_EQ(driver_->TestCooperativeLevel(), kDisplayExclusiveModeAlreadySet);
  EXPECT_EQ(driver_->TestCooperativeLevel(), kDisplayOk);

  display_.Faults().Inject(FaultSite::SetDisplayMode, kDisplayFail);
  EXPECT_EQ(driver_->SetDisplayMode(800, 600, 32), kDisplayFail);
  EXPECT_EQ(driver_->SetDisplayMode(800, 600, 32), kDisplayOk);

  display_.Faults().Inject(FaultSite::CreateDriver, kDisplayFail);
  DisplayDriverPtr other;
  EXPECT_EQ(display_.CreateDriver(nullptr, &other), kDisplayFail);
  auto adapters = display_.EnumAdapters();
  ASSERT_FALSE(adapters.empty());
  ASSERT_TRUE(adapters[0].hasGuid);
  EXPECT_EQ(display_.CreateDriver(&adapters[0].guid, &other), kDisplayOk);
  AdapterGuid unknown{{9, 9, 9, 9}};
  EXPECT_EQ(display_.CreateDriver(&unknown, &other), kDisplayNotFound);
}

TEST_F(Display, ScenesAndDrawsReportLostSurfacesAndInjectedFailures) {
  SurfaceRequest r;
  r.caps = kSurfaceOffscreenPlain | kSurface3DDevice;
  r.width = r.height = 8;
  SurfacePtr target;
  ASSERT_EQ(driver_->CreateSurface(r, &target), kDisplayOk);
  auto id = driver_->EnumDevices()[0].id;
  std::shared_ptr<Device3D> device;

  display_.Faults().Inject(FaultSite::CreateDevice, kDisplaySurfaceNotInVideoMemory);
  EXPECT_EQ(driver_->CreateDevice(id, target, &device), kDisplaySurfaceNotInVideoMemory);
  ASSERT_EQ(driver_->CreateDevice(id, target, &device), kDisplayOk);

  TransformedVertex v[3] = {Tv(0, 0, ~0u), Tv(8, 0, ~0u), Tv(0, 8, ~0u)};
  EXPECT_EQ(device->DrawPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, v, 3), kDisplaySceneNotInScene);
  ASSERT_EQ(device->BeginScene(), kDisplayOk);
  EXPECT_EQ(device->BeginScene(), kDisplaySceneInScene);
  display_.Faults().Inject(FaultSite::DrawPrimitive, kDisplayOutOfVideoMemory);
  EXPECT_EQ(device->DrawPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, v, 3), kDisplayOutOfVideoMemory);
  EXPECT_EQ(device->DrawPrimitive(kPrimitiveTriangleList, 0x42, v, 3), kDisplayInvalidVertexFormat);
  EXPECT_EQ(device->DrawPrimitive(static_cast<PrimitiveType>(9), kVertexFormatTransformed, v, 3),
            kDisplayInvalidPrimitive);
  display_.LoseAllSurfaces();
  EXPECT_EQ(device->DrawPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, v, 3), kDisplaySurfaceLost);
  display_.Faults().Inject(FaultSite::EndScene, kDisplaySceneEndFailed);
  EXPECT_EQ(device->EndScene(), kDisplaySceneEndFailed);
  EXPECT_EQ(device->BeginScene(), kDisplaySurfaceLost);
  ASSERT_EQ(target->Restore(), kDisplayOk);
  EXPECT_EQ(device->BeginScene(), kDisplayOk);
  EXPECT_EQ(device->EndScene(), kDisplayOk);
}

TEST_F(Display, AModeChangedBySomeoneElseCannotBeRestoredUntilTheDisplayIsMadeAgain) {
  auto front = Primary(false);
  display_.LoseAllSurfaces();  // lost, same mode: restorable
  EXPECT_EQ(driver_->TestCooperativeLevel(), kDisplayOk);
  EXPECT_EQ(driver_->RestoreAllSurfaces(), kDisplayOk);
  EXPECT_FALSE(front->IsLost());

  display_.ChangeModeExternally(DisplayMode{1024, 768, 16, 60});
  EXPECT_TRUE(front->IsLost());
  EXPECT_EQ(driver_->TestCooperativeLevel(), kDisplayWrongMode);
  EXPECT_EQ(driver_->RestoreAllSurfaces(), kDisplayWrongMode);
  EXPECT_EQ(front->Restore(), kDisplayWrongMode);

  DisplayDriverPtr fresh;
  ASSERT_EQ(display_.CreateDriver(nullptr, &fresh), kDisplayOk);
  EXPECT_EQ(fresh->TestCooperativeLevel(), kDisplayOk);
  SurfaceRequest r;
  r.caps = kSurfacePrimary;
  SurfacePtr newFront;
  ASSERT_EQ(fresh->CreateSurface(r, &newFront), kDisplayOk);
  EXPECT_EQ(newFront->GetDesc().width, 1024u);
  EXPECT_EQ(newFront->GetDesc().format, pixel_formats::kR5G6B5);
}

TEST_F(Display, ViewportsMustLieInsideTheTarget) {
  SurfaceRequest r;
  r.caps = kSurfaceOffscreenPlain | kSurface3DDevice;
  r.width = 20;
  r.height = 10;
  SurfacePtr target;
  ASSERT_EQ(driver_->CreateSurface(r, &target), kDisplayOk);
  std::shared_ptr<Device3D> device;
  ASSERT_EQ(driver_->CreateDevice(driver_->EnumDevices()[0].id, target, &device), kDisplayOk);
  EXPECT_EQ(device->GetViewport().width, 20u);
  EXPECT_EQ(device->SetViewport(Viewport{5, 0, 16, 10, 0, 1}), kDisplayInvalidViewport);
  EXPECT_EQ(device->SetViewport(Viewport{19, 9, 0, 0, 0, 1}), kDisplayOk);
  display_.Faults().Inject(FaultSite::SetViewport, kDisplayInvalidViewport);
  EXPECT_EQ(device->SetViewport(Viewport{0, 0, 4, 4, 0, 1}), kDisplayInvalidViewport);
  EXPECT_EQ(device->GetViewport().x, 19u);
}

}  // namespace
}  // namespace soft_test
