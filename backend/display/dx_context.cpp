#include "backend/display/dx_context.h"

#include <bit>
#include <cmath>
#include <string>

#include "backend/display/display_host.h"
#include "backend/display/dx_report.h"
#include "core/app/platform.h"
#include "core/base/log.h"

using namespace platform;

namespace {
constexpr const char* kSource = "directx";
// What follows a failed display creation: the display handler tries other settings or says
// that the game cannot run.
constexpr const char* kNoDisplay = "the display is not created; other settings are tried";
constexpr uint32_t kMinTextureSize = 1024;

uint32_t RenderDepthFlag(uint32_t bits) {
  switch (bits) {
    case 8: return kRenderDepth8;
    case 16: return kRenderDepth16;
    case 24: return kRenderDepth24;
    default: return kRenderDepth32;
  }
}

// Adapters whose indexed drawing is known to be broken.
bool HasBrokenIndexedVertices(const std::string& description) {
  if (description.find("Intel") == std::string::npos) return false;
  return description.find("82810E") != std::string::npos || description.find("82845") != std::string::npos ||
         description.find(" 965 ") != std::string::npos;
}
}  // namespace

TDXContext::TDXContext() { ReadDesktopMetrics(); }

TDXContext::~TDXContext() {
  std::lock_guard<std::recursive_timed_mutex> lock(mouseMutex_);
  ReleaseDevice();
}

void TDXContext::ReadDesktopMetrics() {
  DisplayDriverPtr driver;
  SurfaceDesc mode;
  if (DisplayFailed(displays().CreateDriver(nullptr, &driver)) || DisplayFailed(driver->GetDisplayMode(&mode))) {
    DebugLog("TDXContext: the desktop's display mode is unknown");
    return;
  }
  const int bits = static_cast<int>(mode.format.bitCount);
  SetDesktopMetrics(bits <= 8 ? (1 << bits) : -1, static_cast<int>(mode.width), static_cast<int>(mode.height));
}

void TDXContext::SetDesktopMetrics(int colorCount, int width, int height) {
  colorCount_ = colorCount;
  desktopWidth_ = width;
  desktopHeight_ = height;
}

bool TDXContext::Create(WindowHandle window, bool fullScreen, int width, int height, int bitsPerPixel,
                        uint32_t flags) {
  std::lock_guard<std::recursive_timed_mutex> lock(mouseMutex_);
  TDisplayHost& host = GetDisplayHost();
  const bool embedded = (flags & kEmbedded) != 0;
  if (host.HostParent() != 0) {
    windowedOutOfVideoMemory_ = false;
    fullScreen = false;
  }

  ReleaseDevice();
  ReadDesktopMetrics();

  if (!embedded && !fullScreen && !(width < desktopWidth_ && height < desktopHeight_)) return false;
  if (colorCount_ != -1) {
    if (colorCount_ <= 16) {
      tooFewColors_ = true;
      return false;
    }
    if (!fullScreen) return false;
  }
  if (!fullScreen && windowedOutOfVideoMemory_) return false;

  // A display embedded in a host window is as large as the host shows it.
  int surfaceWidth = width, surfaceHeight = height;
  if (embedded && host.HostParent() != 0) {
    surfaceWidth = static_cast<int>(std::floor(width * host.ViewScale() + 0.5f));
    surfaceHeight = static_cast<int>(std::floor(height * host.ViewScale() + 0.5f));
  }

  if (!fullScreen) {
    const DisplayResult result = display_.CreateWindowedDisplay(window, clipperWindow_, surfaceWidth, surfaceHeight,
                                                                backBufferInVideoMemory_, flags);
    if (DisplayFailed(result)) {
      if (result == kDisplayOutOfVideoMemory) windowedOutOfVideoMemory_ = true;
      ReportDxError(result, kSource, kNoDisplay);
      return false;
    }
  } else {
    if (DisplayFailed(DxCheck(display_.CreateFullScreenDisplay(window, width, height, bitsPerPixel, flags & 0xFFFF),
                               kSource, kNoDisplay)))
      return false;
  }

  if (DisplayFailed(DxCheck(display_.GetDriver()->GetDisplayMode(&displayMode_), kSource, kNoDisplay))) return false;
  direct3d_ = display_.GetDriver();

  if (!ChooseDevice(embedded)) {
    DebugLog("TDXContext::Create failed! Could not find a hardware renderer.");
    return false;
  }

  bool haveDepthFormat = false;
  for (const PixelFormat& format : direct3d_->EnumDepthFormats(chosenDevice_.id)) {
    if (format.flags == kPixelDepth && std::popcount(format.depthMask) >= 16) {
      depthFormat_ = format;
      haveDepthFormat = true;
      break;
    }
  }
  if (!haveDepthFormat) {
    DebugLog("TDXContext::Create failed! The device offers no depth buffer of 16 bits or more.");
    return false;
  }

  const uint32_t depthCaps = kSurfaceDepthBuffer | (hardwareFound_ ? kSurfaceVideoMemory : kSurfaceSystemMemory);
  DisplayResult result = display_.CreateSurface(&depthBuffer_, surfaceWidth, surfaceHeight, &depthFormat_, &depthCaps);
  if (DisplayFailed(result)) {
    if (result == kDisplayOutOfVideoMemory && !fullScreen) windowedOutOfVideoMemory_ = true;
    ReportDxError(result, kSource, kNoDisplay);
    return false;
  }
  const SurfacePtr& backBuffer = display_.GetBackBuffer();
  const PixelFormat backFormat = backBuffer->GetDesc().format;
  backBufferColorMask_ = backFormat.redMask | backFormat.greenMask | backFormat.blueMask;
  DxCheck(backBuffer->AddAttachedSurface(depthBuffer_->surface), kSource);

  result = direct3d_->CreateDevice(chosenDevice_.id, backBuffer, &device_);
  if (DisplayFailed(result)) {
    device_.reset();
    if (result == kDisplaySurfaceNotInVideoMemory) {
      backBufferInVideoMemory_ = true;
    } else if (result == kDisplayNoPaletteAttached) {
      colorCount_ = 32;
    } else {
      ReportDxError(result, kSource, kNoDisplay);
    }
    return false;
  }

  ResetPointer();
  const DeviceCaps caps = device_->GetCaps();
  if (caps.maxTextureWidth < kMinTextureSize || caps.maxTextureHeight < kMinTextureSize) {
    DebugLog("TDXContext::Create - context does not support 1024x1024 textures! Failing!");
    ReleaseDevice();
    return false;
  }

  LogAdapterIdentity();
  return true;
}

// A device qualifies when it renders at the display's depth with Gouraud colour, and is
// hardware-rasterised unless the program runs embedded. The first hardware one wins.
bool TDXContext::ChooseDevice(bool embedded) {
  hardwareFound_ = false;
  bool found = false;
  const uint32_t depthFlag = RenderDepthFlag(displayMode_.format.bitCount);
  for (const DeviceDescription& device : direct3d_->EnumDevices()) {
    const DeviceCaps& caps = device.caps;
    const bool hardware = (caps.deviceCaps & kDeviceHardwareRasterization) != 0;
    if (!(caps.renderBitDepths & depthFlag) || !(caps.triangleShadeCaps & kShadeCapsColorGouraudRgb)) continue;
    if (!hardware && !embedded) continue;
    chosenDevice_ = device;
    found = true;
    hardwareFound_ = hardware;
    if (hardware) break;
  }
  return found && (hardwareFound_ || embedded);
}

void TDXContext::LogAdapterIdentity() {
  AdapterIdentity id;
  if (DisplayFailed(DxCheck(display_.GetDriver()->GetAdapterIdentity(&id), kSource))) return;
  const str text = str::Format(
      "Device identifier:  \n  Driver: '%s'\n  Description: '%s'\n  Version: %x:%x\n  Vendor ID: %x (%d)\n  "
      "Device ID: %x (%d)\n  SubSys:  : %x (%d)\n  Revision:  %x (%d)\n  GUID:      %x:%x:%x:%x",
      id.driver.c_str(), id.description.c_str(), id.versionHigh, id.versionLow, id.vendorId, id.vendorId, id.deviceId,
      id.deviceId, id.subSysId, id.subSysId, id.revision, id.revision, id.guid.words[0], id.guid.words[1],
      id.guid.words[2], id.guid.words[3]);
  DebugLog("%s", text.c_str());
  if (HasBrokenIndexedVertices(id.description)) TPlatform::SetConfig("brokenindexedverts", "1");
}

void TDXContext::ReleaseDevice() {
  std::lock_guard<std::recursive_timed_mutex> lock(mouseMutex_);
  device_.reset();
  direct3d_.reset();
  if (depthBuffer_ && display_.GetBackBuffer()) display_.GetBackBuffer()->DeleteAttachedSurface(depthBuffer_->surface);
  depthBuffer_.reset();
  display_.RestoreDisplayMode();
  display_.Release();
  positionKnown_ = false;
}

DisplayResult TDXContext::Present() {
  std::lock_guard<std::recursive_timed_mutex> lock(mouseMutex_);
  display_.UpdateBounds();
  // Every presented frame carries the pointer.
  const SurfacePtr& back = display_.GetBackBuffer();
  if (back && positionKnown_ && pointerVisible_) {
    const SurfaceDesc desc = back->GetDesc();
    const SurfaceRect whole{0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height)};
    softPointer_.DrawIntoBackBuffer(back, whole, pointerX_, pointerY_);
  }
  if (display_.IsWindowed() && waitForVerticalBlank_ && display_.GetDriver())
    display_.GetDriver()->WaitForVerticalBlank();
  const DisplayResult result = display_.Present();
  if (DisplaySucceeded(result)) GetDisplayHost().OnFramePresented();
  const Point origin = display_.GetWindowOrigin();
  softPointer_.AfterPresent(display_.IsWindowed(), display_.GetFrontBuffer(), back, origin.x, origin.y);
  return result;
}

void TDXContext::ClearDepth() {
  if (device_) DxCheck(device_->Clear(kClearDepth, 0, 1.0f), kSource);
}

bool TDXContext::CopyFrontToBack() {
  if (display_.IsWindowed()) return true;
  std::lock_guard<std::recursive_timed_mutex> lock(mouseMutex_);
  const SurfacePtr& front = display_.GetFrontBuffer();
  const SurfacePtr& back = display_.GetBackBuffer();
  if (!front || !back) return false;
  if (!DisplaySucceeded(DxCheck(back->BlitFast(0, 0, front.get(), nullptr, kBlitWait), kSource))) return false;
  // The copy brought the pointer along: the back buffer gets the background under it.
  softPointer_.AfterCopyFrontToBack(back);
  return true;
}
