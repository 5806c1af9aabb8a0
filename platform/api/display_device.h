// The display: adapters, display modes, the screen's cooperation with other programs,
// surface creation and the 3-D devices that draw into surfaces.
//
// Reached like every platform interface (see os.h): `platform::displays()` answers the
// DisplaySystem installed in `platform::Service<DisplaySystem>`. The program installs the
// SDL-presented software display, tests the headless one
// (platform/headless/headless_display.h).
//
// A DisplaySystem lists adapters and makes one DisplayDriver per adapter; the driver owns
// the display mode, creates surfaces (surface.h) and the 3-D device (device_3d.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/device_3d.h"
#include "platform/api/display_result.h"
#include "platform/api/pixel_format.h"
#include "platform/api/service.h"
#include "platform/api/surface.h"

namespace platform {

struct AdapterGuid {
  uint32_t words[4] = {0, 0, 0, 0};
  bool operator==(const AdapterGuid&) const = default;
};

// One entry of the adapter list. The default display may appear without a GUID.
struct AdapterInfo {
  bool hasGuid = false;
  AdapterGuid guid;
  std::string description;
  std::string name;
};

// The adapter's identity as its driver reports it.
struct AdapterIdentity {
  std::string driver;
  std::string description;
  uint32_t versionHigh = 0;
  uint32_t versionLow = 0;
  uint32_t vendorId = 0;
  uint32_t deviceId = 0;
  uint32_t subSysId = 0;
  uint32_t revision = 0;
  AdapterGuid guid;
};

struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitsPerPixel = 0;
  uint32_t refreshRate = 0;  // Hz; 0 = the default
  bool operator==(const DisplayMode&) const = default;
};

// CooperativeFlags
constexpr uint32_t kCooperativeNormal = 0x1;  // share the desktop: windowed
constexpr uint32_t kCooperativeExclusive = 0x2;  // own the screen (with kCooperativeFullScreen)
constexpr uint32_t kCooperativeFullScreen = 0x4;

// A 3-D device the driver can create, with its capabilities.
struct DeviceDescription {
  AdapterGuid id;  // passed back to CreateDevice and EnumDepthFormats
  std::string name;
  std::string description;
  DeviceCaps caps;
};

class DisplayDriver {
 public:
  virtual ~DisplayDriver() = default;

  // Cooperation with the desktop. `window` is the window system's handle of our window.
  virtual DisplayResult SetCooperativeLevel(uintptr_t window, uint32_t cooperativeFlags) = 0;
  // kDisplayOk while we may draw; kDisplayWrongMode after a mode change by someone else,
  // kDisplayNoExclusiveMode while another program owns the screen,
  // kDisplayExclusiveModeAlreadySet while we could own it again.
  virtual DisplayResult TestCooperativeLevel() = 0;

  // Display modes. The current mode is the desktop's until SetDisplayMode.
  virtual std::vector<DisplayMode> EnumDisplayModes() = 0;
  virtual DisplayResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                       uint32_t refreshRate = 0) = 0;
  virtual DisplayResult RestoreDisplayMode() = 0;
  // The current mode: size, pitch and pixel format.
  virtual DisplayResult GetDisplayMode(SurfaceDesc* out) = 0;
  virtual DisplayResult GetMonitorFrequency(uint32_t* hz) = 0;
  // Blocks until the next vertical blank begins.
  virtual DisplayResult WaitForVerticalBlank() = 0;
  virtual DisplayResult FlipToDesktopSurface() = 0;

  // Video memory: total and still free, in bytes.
  virtual DisplayResult GetAvailableVideoMemory(uint64_t* total, uint64_t* free) = 0;
  virtual DisplayResult GetAdapterIdentity(AdapterIdentity* out) = 0;

  virtual DisplayResult CreateSurface(const SurfaceRequest& request, SurfacePtr* out) = 0;
  // Restores every lost surface made by this driver.
  virtual DisplayResult RestoreAllSurfaces() = 0;

  // 3-D devices.
  virtual std::vector<DeviceDescription> EnumDevices() = 0;
  virtual std::vector<PixelFormat> EnumDepthFormats(const AdapterGuid& device) = 0;
  virtual DisplayResult CreateDevice(const AdapterGuid& device, const SurfacePtr& renderTarget,
                                     std::shared_ptr<Device3D>* out) = 0;
  virtual DisplayResult EvictManagedTextures() = 0;
};

using DisplayDriverPtr = std::shared_ptr<DisplayDriver>;

class DisplaySystem {
 public:
  virtual ~DisplaySystem() = default;

  // The display adapters, including attached secondary displays.
  virtual std::vector<AdapterInfo> EnumAdapters() = 0;
  // The driver of the adapter with `guid`, or of the default display when `guid` is null.
  virtual DisplayResult CreateDriver(const AdapterGuid* guid, DisplayDriverPtr* out) = 0;
};

// The installed implementation; aborts when none is installed (a start-up bug).
inline DisplaySystem& displays() { return Service<DisplaySystem>::Require(); }

}  // namespace platform
