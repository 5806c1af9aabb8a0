#include "backend/display/display.h"

#include "backend/display/display_host.h"
#include "backend/display/dx_report.h"
#include "core/base/log.h"
#include "platform/api/window_styles.h"

using namespace platform;

namespace {
constexpr const char* kSource = "ddutil";
constexpr uint64_t kLowVideoMemory = 0x1000000;  // below this, full screen drops to 16 bits
constexpr int kMaxPresentRetries = 1000;
constexpr const char* kNextAdapter = "full screen is tried on the next display adapter";
constexpr const char* kNoWindowDisplay = "the display in a window is not created";
}  // namespace

CDisplay::~CDisplay() { CDisplay::Release(); }

void CDisplay::Release() {
  back_.reset();
  front_.reset();
  if (driver_) {
    driver_->SetCooperativeLevel(window_, kCooperativeNormal);
    driver_.reset();
  }
}

DisplayResult CDisplay::CreateFullScreenDisplay(WindowHandle window, uint32_t width, uint32_t height,
                                                uint32_t bitsPerPixel, uint32_t flags) {
  const uint32_t lowerFlags = flags & 0xFFFF;
  for (int attempt = static_cast<int>(flags >> kAttemptShift);; ++attempt) {
    bool retry = false;
    const DisplayResult result = TryFullScreen(window, width, height, bitsPerPixel, lowerFlags, attempt, &retry);
    if (!retry) return result;
  }
}

DisplayResult CDisplay::TryFullScreen(WindowHandle window, uint32_t width, uint32_t height, uint32_t bits,
                                      uint32_t flags, int attempt, bool* retry) {
  Release();
  *retry = true;
  if (attempt == 0) {
    if (DisplayFailed(displays().CreateDriver(nullptr, &driver_))) return kDisplayFail;
  } else {
    const std::vector<AdapterInfo> adapters = displays().EnumAdapters();
    const size_t index = static_cast<size_t>(attempt - 1);
    if (index >= adapters.size() || !adapters[index].hasGuid) {
      *retry = false;
      DebugLog("Failed to create a DirectDraw device after trying all GUIDs");
      if (!createdOnce_)
        GetDisplayHost().MessageBox(
            "Sorry, but this product isn't compatible with your display. Try using a different display, if you "
            "have the option.",
            "Error", message_box::IconError, window);
      return kDisplayFail;
    }
    if (DisplayFailed(displays().CreateDriver(&adapters[index].guid, &driver_))) return kDisplayFail;
  }

  if (DisplayFailed(DxCheck(driver_->SetCooperativeLevel(window, kCooperativeExclusive | kCooperativeFullScreen),
                             kSource, kNextAdapter)))
    return kDisplayFail;

  uint64_t total = 0, free = 0;
  if (DisplaySucceeded(driver_->GetAvailableVideoMemory(&total, &free)) && free < kLowVideoMemory && bits > 16)
    bits = 16;

  // The asked depth wins at once; otherwise a 16-bit mode, else the first that fits.
  uint32_t chosen = 0;
  for (const DisplayMode& mode : driver_->EnumDisplayModes()) {
    if (mode.width != width || mode.height != height || mode.bitsPerPixel <= 14) continue;
    if (mode.bitsPerPixel == bits) {
      chosen = bits;
      break;
    }
    if (chosen == 0 || mode.bitsPerPixel == 16) chosen = mode.bitsPerPixel;
  }
  if (chosen == 0) chosen = bits;

  const DisplayResult modeResult = driver_->SetDisplayMode(width, height, chosen, 0);
  if (DisplayFailed(modeResult)) {
    ReportDxError(modeResult, kSource, kNextAdapter);
    DebugLog("Failed to create screen at %d bpp.", bits);
    return modeResult;
  }
  DebugLog("Created screen at %d bpp.", bits);

  SurfaceRequest request;
  request.caps = kSurfacePrimary | kSurfaceFlip | kSurfaceComplex | kSurface3DDevice;
  request.caps2 = (flags & kAntialias) ? kSurfaceHintAntialiasing : 0;
  request.backBufferCount = 1;
  DisplayResult result = driver_->CreateSurface(request, &front_);
  if (DisplayFailed(result)) {
    DebugLog("FAILED to create front buffer with DDSCAPS2_ENABLEALPHACHANNEL");
    request.caps2 = 0;
    result = DxCheck(driver_->CreateSurface(request, &front_), kSource, kNextAdapter);
    if (DisplayFailed(result)) return result;
  }
  result = DxCheck(front_->GetAttachedSurface(kSurfaceBackBuffer, &back_), kSource, kNextAdapter);
  if (DisplayFailed(result)) return result;

  *retry = false;
  window_ = window;
  windowed_ = false;
  UpdateBounds();
  front_->Fill(nullptr, 0);
  back_->Fill(nullptr, 0);
  createdOnce_ = true;
  return kDisplayOk;
}

DisplayResult CDisplay::CreateWindowedDisplay(WindowHandle window, WindowHandle clipperWindow, uint32_t width,
                                              uint32_t height, bool videoMemory, uint32_t flags) {
  Release();
  DisplayResult result = displays().CreateDriver(nullptr, &driver_);
  if (DisplayFailed(result)) return result;
  if (DisplayFailed(driver_->SetCooperativeLevel(window, kCooperativeNormal))) return kDisplayFail;

  if (!(flags & kEmbedded) && window != 0) PlaceWindow(window, width, height);

  SurfaceRequest primary;
  primary.caps = kSurfacePrimary;
  result = DxCheck(driver_->CreateSurface(primary, &front_), kSource, kNoWindowDisplay);
  if (DisplayFailed(result)) return result;

  SurfaceRequest backRequest;
  backRequest.caps = kSurfaceOffscreenPlain | kSurface3DDevice | (videoMemory ? kSurfaceVideoMemory : 0);
  backRequest.caps2 = (flags & kAntialias) ? kSurfaceHintAntialiasing : 0;
  backRequest.width = width;
  backRequest.height = height;
  result = DxCheck(driver_->CreateSurface(backRequest, &back_), kSource, kNoWindowDisplay);
  if (DisplayFailed(result)) return result;

  result = DxCheck(front_->SetClipperWindow(clipperWindow != 0 ? clipperWindow : window), kSource, kNoWindowDisplay);
  if (DisplayFailed(result)) return result;

  window_ = window;
  windowed_ = true;
  UpdateBounds();
  back_->Fill(nullptr, 0);
  createdOnce_ = true;
  return kDisplayOk;
}

// A windowed display gets a normal frame around a client area of the display's size and
// is kept inside the desktop's work area.
void CDisplay::PlaceWindow(WindowHandle window, uint32_t width, uint32_t height) {
  WindowSystem& windows = windowing();
  uint32_t windowStyle = windows.GetStyle(window);
  windowStyle &= ~style::Popup;
  windowStyle |= style::Caption | style::ThickFrame | style::MinimiseBox;
  windows.SetStyle(window, windowStyle);
  Rect rect;
  windows.GetWindowRect(window, rect);
  windows.SetWindowPos(window, z_order::NotTopmost, rect.left, rect.top, static_cast<int>(width),
                       static_cast<int>(height), swp::NoMove | swp::NoActivate);
  const Rect work = windows.GetWorkArea();
  windows.GetWindowRect(window, rect);
  if (rect.left < work.left || rect.top < work.top)
    windows.SetWindowPos(window, z_order::Top, std::max(rect.left, work.left), std::max(rect.top, work.top), 0, 0,
                         swp::NoSize | swp::NoZOrder | swp::NoActivate);
}

DisplayResult CDisplay::CreateSurface(std::unique_ptr<CSurface>* out, uint32_t width, uint32_t height,
                                      const PixelFormat* format, const uint32_t* caps) {
  if (!driver_) return kDisplayNullPointer;
  if (!out) return kDisplayInvalidArgument;
  SurfaceRequest request;
  request.caps = caps ? *caps : kSurfaceOffscreenPlain;
  request.width = width;
  request.height = height;
  if (format) {
    request.hasFormat = true;
    request.format = *format;
  }
  auto created = std::make_unique<CSurface>();
  const DisplayResult result = driver_->CreateSurface(request, &created->surface);
  if (DisplayFailed(result)) {
    out->reset();
    return result;
  }
  created->desc = created->surface->GetDesc();
  *out = std::move(created);
  return kDisplayOk;
}

DisplayResult CDisplay::Present() {
  if (!front_ || !back_) return kDisplayNullPointer;
  for (int tries = 0;; ++tries) {
    DisplayResult result;
    if (windowed_) {
      const SurfaceRect to{bounds_.left, bounds_.top, bounds_.right, bounds_.bottom};
      result = front_->Blit(&to, back_.get(), nullptr, kBlitWait | kBlitNoTearing);
    } else {
      result = front_->Flip(kBlitWait);
    }
    if (result == kDisplayWasStillDrawing && tries < kMaxPresentRetries) continue;
    if (result == kDisplaySurfaceLost) {
      front_->Restore();
      back_->Restore();
    }
    return result;
  }
}

void CDisplay::UpdateBounds() {
  if (windowed_ && window_ != 0) {
    Rect client;
    windowing().GetClientRect(window_, client);
    const Point origin = windowing().ClientToScreen(window_, Point{0, 0});
    bounds_ = Rect{origin.x, origin.y, origin.x + client.right - client.left, origin.y + client.bottom - client.top};
    return;
  }
  SurfaceDesc mode;
  if (driver_ && DisplaySucceeded(driver_->GetDisplayMode(&mode))) {
    if (windowed_ && back_) {
      const SurfaceDesc backDesc = back_->GetDesc();
      bounds_ = Rect{0, 0, static_cast<int>(backDesc.width), static_cast<int>(backDesc.height)};
    } else {
      bounds_ = Rect{0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height)};
    }
  }
}

Point CDisplay::GetWindowOrigin() {
  UpdateBounds();
  return Point{bounds_.left, bounds_.top};
}

void CDisplay::RestoreDisplayMode() {
  if (driver_) driver_->RestoreDisplayMode();
}
