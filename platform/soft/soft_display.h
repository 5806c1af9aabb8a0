// The software display: a screen in memory with its modes, video memory and surfaces,
// and the software 3-D device. Both back ends use it: the SDL one shows the front
// surface in the window, the headless one keeps it for tests to read.
//
// Presenting: every flip of the front surface and every blit into it counts as a
// presentation (Pool().PresentCount() grows, Pool().LastPresentedArea() says where). A
// back end that shows the screen copies that area of FrontSurface() to its window.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/api/display_device.h"
#include "platform/soft/fault_injector.h"
#include "platform/soft/soft_display_config.h"
#include "platform/soft/soft_surface.h"
#include "platform/soft/surface_pool.h"

namespace platform::soft {

// The screen every driver of one display system shares.
struct SoftScreen {
  explicit SoftScreen(SoftDisplayConfig c);

  std::mutex mutex;
  SoftDisplayConfig config;
  std::shared_ptr<FaultInjector> faults;
  std::shared_ptr<SurfacePool> pool;
  DisplayMode current;                 // the screen's mode now
  std::weak_ptr<SoftSurface> front;    // the newest primary surface
  std::function<void()> waitForVerticalBlank;  // null: answer at once
};

class SoftDisplayDriver : public DisplayDriver {
 public:
  explicit SoftDisplayDriver(std::shared_ptr<SoftScreen> screen);

  DisplayResult SetCooperativeLevel(uintptr_t window, uint32_t cooperativeFlags) override;
  DisplayResult TestCooperativeLevel() override;
  std::vector<DisplayMode> EnumDisplayModes() override;
  DisplayResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t refreshRate) override;
  DisplayResult RestoreDisplayMode() override;
  DisplayResult GetDisplayMode(SurfaceDesc* out) override;
  DisplayResult GetMonitorFrequency(uint32_t* hz) override;
  DisplayResult WaitForVerticalBlank() override;
  DisplayResult FlipToDesktopSurface() override { return kDisplayOk; }
  DisplayResult GetAvailableVideoMemory(uint64_t* total, uint64_t* free) override;
  DisplayResult GetAdapterIdentity(AdapterIdentity* out) override;
  DisplayResult CreateSurface(const SurfaceRequest& request, SurfacePtr* out) override;
  DisplayResult RestoreAllSurfaces() override;
  std::vector<DeviceDescription> EnumDevices() override;
  std::vector<PixelFormat> EnumDepthFormats(const AdapterGuid& device) override;
  DisplayResult CreateDevice(const AdapterGuid& device, const SurfacePtr& renderTarget,
                             std::shared_ptr<Device3D>* out) override;
  DisplayResult EvictManagedTextures() override { return kDisplayOk; }

  uintptr_t Window() const { return window_; }
  uint32_t CooperativeFlags() const { return cooperativeFlags_; }

 private:
  DisplayResult CreatePrimary(const SurfaceRequest& request, std::shared_ptr<SoftSurface>* out);
  DisplayResult CreateMipChain(const SurfaceRequest& request, SurfaceDesc desc, std::shared_ptr<SoftSurface>* out);
  void CoverScreenWithWindow(uint32_t width, uint32_t height);

  std::shared_ptr<SoftScreen> screen_;
  uintptr_t window_ = 0;
  uint32_t cooperativeFlags_ = 0;
  bool modeChanged_ = false;
  uint64_t knownModeGeneration_;  // the mode this driver last saw or set
};

class SoftDisplaySystem : public DisplaySystem {
 public:
  explicit SoftDisplaySystem(SoftDisplayConfig config = SoftDisplayConfig::Defaults());

  std::vector<AdapterInfo> EnumAdapters() override;
  DisplayResult CreateDriver(const AdapterGuid* guid, DisplayDriverPtr* out) override;

  // For the back ends and for tests. Change the configuration before creating drivers.
  SoftDisplayConfig& Config() { return screen_->config; }
  FaultInjector& Faults() { return *screen_->faults; }
  SurfacePool& Pool() { return *screen_->pool; }
  // Every surface outside system memory is lost, as when another program takes the screen.
  void LoseAllSurfaces();
  // Another program changed the display mode: surfaces are lost and cannot be restored,
  // and TestCooperativeLevel answers kDisplayWrongMode until the program sets a mode or
  // makes a new driver.
  void ChangeModeExternally(const DisplayMode& mode);
  // The newest primary surface, or null.
  std::shared_ptr<SoftSurface> FrontSurface();
  DisplayMode CurrentMode();
  void SetVerticalBlankWaiter(std::function<void()> wait);

 private:
  std::shared_ptr<SoftScreen> screen_;
};

// The pixel format of a display mode's bit count (16: R5G6B5, 32: X8R8G8B8).
PixelFormat DisplayFormatFor(uint32_t bitsPerPixel);

}  // namespace platform::soft
