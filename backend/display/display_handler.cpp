// TDisplayHandler: the display's modes, with the fallbacks and messages that choose
// between windowed and full screen, and the device's life.
#include "backend/display/display_handler.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

#include "backend/display/display_host.h"
#include "backend/display/dx_report.h"
#include "backend/display/dx_texture_data.h"
#include "core/app/platform.h"
#include "core/render/texture.h"
#include "core/render/texture_lock.h"
#include "core/asset/asset_manager.h"
#include "core/base/log.h"
#include "core/io/file.h"
#include "core/io/whole_file.h"
#include "core/io/xml_node.h"
#include "platform/api/window_styles.h"

using namespace platform;

namespace {
constexpr const char* kSource = "dxdisplayhandler";
constexpr const char* kDisplayFile = "common:display.xml";
constexpr uint32_t kDisplayFileMaxBytes = 64 * 1024;
constexpr uint32_t kHostBrokenWaitMs = 1000;

TDisplayHandler* gInstance = nullptr;
bool gCursorSetOnce = false;

const char* const kOutOfMemoryText =
    "You cannot run this application at your current screen resolution or bit depth (out of memory). Change your "
    "display settings and run again. Closing other applications might also help.";
}  // namespace

std::unique_ptr<TDisplayHandler> TDisplayHandler::Create() { return std::unique_ptr<TDisplayHandler>(new TDisplayHandler()); }

void TDisplayHandler::InstallFactory() {
  SetDisplayBackEndFactory([]() -> std::unique_ptr<TDisplayBackEnd> { return TDisplayHandler::Create(); });
}

TDisplayHandler* TDisplayHandler::GetInstance() { return gInstance; }

std::unique_ptr<TTextureData> TDisplayHandler::CreateTextureData() { return std::make_unique<TDxTextureData>(); }

TDisplayHandler::TDisplayHandler() : data_(std::make_unique<TPlatformData>()) {
  gInstance = this;
  if (!GetDisplayHost().IsHostedPage()) LoadLowMemorySetting();
}

TDisplayHandler::~TDisplayHandler() {
  DetachPointerListener();
  data_.reset();
  if (gInstance == this) gInstance = nullptr;
}

void TDisplayHandler::LoadLowMemorySetting() {
  // The file holds one element; one far larger is someone else's, refused by its size.
  TXmlReadRules rules;
  rules.textLimit = kDisplayFileMaxBytes;
  TXmlNode document;
  if (!document.LoadFile(kDisplayFile, rules)) return;
  TXmlNode* settings = document.FindChild("Settings");
  if (!settings) return;
  data_->modeChoice.lowMemoryVideo = settings->GetAttribute("LowMemoryVideo").ToInt() != 0;
  if (data_->modeChoice.lowMemoryVideo) DebugLog("Low memory video card setting enabled!");
}

void TDisplayHandler::GetDisplaySize(int* width, int* height, bool* fullScreen) const {
  if (width) *width = data_->targetRect.Width();
  if (height) *height = data_->targetRect.Height();
  if (fullScreen) *fullScreen = data_->fullScreen;
}

int TDisplayHandler::MessageBox(const char* text, const char* caption, uint32_t type, bool owned) {
  TDisplayHost& host = GetDisplayHost();
  return host.MessageBox(text, caption, type, owned ? host.MainWindow() : 0);
}

void TDisplayHandler::Exit(int code) { GetDisplayHost().ExitProcess(code); }

bool TDisplayHandler::WindowIsActive() {
  TDisplayHost& host = GetDisplayHost();
  const int notice = host.PendingActivateNotice();
  if (notice >= 0) return host.IsActive() && notice == 1;
  return host.IsActive();
}

// Setting the display -------------------------------------------------------------------

void TDisplayHandler::SetDisplay(int width, int height, bool fullScreen, bool force, bool quiet, bool /*embedded*/) {
  // The record's own flags say whether the window is embedded; the argument is not used.
  const bool wasReady = data_->HasReadyDevice();
  data_->SetReady(false);
  std::lock_guard<std::recursive_timed_mutex> lock(data_->context->MouseMutex());
  if (data_->guards.inSetDisplay) {
    TPlatform::Sleep(50);
    return;
  }
  data_->guards.inSetDisplay = true;
  // A call with nothing to do leaves a working display working (the pointer thread asks).
  if (SetDisplayLocked(width, height, fullScreen, force, quiet) == kUnchanged) data_->SetReady(wasReady);
  data_->guards.inSetDisplay = false;
}

void TDisplayHandler::NestedSetDisplay(int width, int height, bool fullScreen, bool force, bool quiet) {
  data_->guards.inSetDisplay = false;
  SetDisplay(width, height, fullScreen, force, quiet, false);
}

// One setting, step by step: whether to set the display now at all, the host window, the
// mode (windowed may give way to full screen), letting go of the old device, making the
// new one and showing the window.
TDisplayHandler::SetDisplayOutcome TDisplayHandler::SetDisplayLocked(int width, int height, bool fullScreen,
                                                                     bool force, bool quiet) {
  TDisplayRequest request{width, height, fullScreen, force, quiet};
  if (!MaySetDisplayNow(request) || !FitIntoHostWindow(request) || !MaySetAgain(request)) return kDone;
  data_->frame.workingCount = 0;
  if (!FullScreenUnlessColorsAllowWindow(request)) return kDone;
  if (IsUnchanged(request)) return kUnchanged;
  if (!FullScreenUnlessWindowFits(request)) return kDone;
  RememberWindowedPlace(request);
  ReleaseForNewMode(request);
  if (!CreateDevice(request)) {
    OnDisplayFailed(request.width, request.height, request.fullScreen, request.quiet);
    return kDone;
  }
  data_->modeChoice.fallbackInProgress = false;
  ShowMainWindow(request);
  OnDisplayCreated();
  return kDone;
}

// Nothing is set without the application's record, while the window is minimised or
// (unless forced) inactive; low-memory video is full screen only.
bool TDisplayHandler::MaySetDisplayNow(TDisplayRequest& request) {
  TDisplayHost& host = GetDisplayHost();
  if (host.IsZylomMode()) {
    request.fullScreen = false;
    request.quiet = true;
  }
  if (!TPlatform::GetInstance() || !TPlatform::GetInstance()->GetRecord()) return false;
  if (host.IsMinimised()) {
    TPlatform::Sleep(100);
    return false;
  }
  if (data_->modeChoice.lowMemoryVideo) {
    if (host.IsHostedPage()) {
      MessageBox(kOutOfMemoryText, "Error", message_box::IconWarning);
      Exit(-1);
      return false;
    }
    DebugLog("SetDisplay Forcing Fullscreen (MEMORY)");
    request.fullScreen = true;
  }
  return WindowIsActive() || request.force;
}

// Inside a host window, the main window becomes its child for a windowed display and a
// top-level pop-up for full screen. False (the program ends) when the host window is gone.
bool TDisplayHandler::FitIntoHostWindow(TDisplayRequest& request) {
  TDisplayHost& host = GetDisplayHost();
  TDXContext& context = *data_->context;
  request.mainWindow = host.MainWindow();
  request.parent = host.HostParent();
  if (!host.IsEmbedded() || request.parent == 0) {
    context.SetClipperWindow(0);
    return true;
  }
  WindowSystem& windows = windowing();
  const WindowHandle mainWindow = request.mainWindow;
  if (!windows.IsWindow(request.parent)) {
    DebugLog("Error: mExternalWindowParent is lost, exiting!");
    Exit(-1);
    return false;
  }
  if (request.fullScreen) {
    windows.SetParent(mainWindow, 0);
  } else {
    windows.SetParent(mainWindow, request.parent);
    windows.SetExStyle(mainWindow, 0);
    windows.SetStyle(mainWindow, style::Child | style::Visible);
    Rect client;
    windows.GetClientRect(request.parent, client);
    windows.MoveWindow(mainWindow, 0, 0, client.right - client.left, client.bottom - client.top);
    request.embedded = true;
  }
  context.SetClipperWindow(mainWindow);
  windows.SetExStyle(mainWindow, request.fullScreen ? ex_style::Topmost : 0);
  windows.SetStyle(mainWindow, request.fullScreen ? style::Popup : (style::Child | style::Visible));
  return true;
}

// After a fatal failure every setting ends the program. Inside a host, a display broken a
// moment ago is left alone for a while, even when a restore has cleared the break since.
bool TDisplayHandler::MaySetAgain(const TDisplayRequest& request) {
  const TPlatformData& d = *data_;
  if (d.modeChoice.fatal) {
    Exit(-1);
    return false;
  }
  return !(request.parent != 0 && d.brokenMark.made && TPlatform::Timer() - d.brokenMark.time < kHostBrokenWaitMs);
}

// Full screen instead of a window for `reason`; inside a host, which cannot show full
// screen, the player is told `hostText` and the program ends (false).
bool TDisplayHandler::ForceFullScreen(TDisplayRequest& request, const char* reason, const char* hostText) {
  if (request.parent != 0) {
    MessageBox(hostText, "Error", message_box::IconWarning);
    Exit(-1);
    return false;
  }
  DebugLog("SetDisplay Forcing Fullscreen (%s)", reason);
  request.fullScreen = true;
  return true;
}

bool TDisplayHandler::FullScreenUnlessColorsAllowWindow(TDisplayRequest& request) {
  if (request.fullScreen || data_->context->GetColorCount() == -1) return true;
  return ForceFullScreen(request, "PALLETTED",
                         "You cannot run this application when your video mode is 8 bits or less. Change your display "
                         "settings and run again.");
}

bool TDisplayHandler::IsUnchanged(const TDisplayRequest& request) const {
  const TPlatformData& d = *data_;
  return request.fullScreen == d.fullScreen && request.width == d.targetRect.Width() &&
         request.height == d.targetRect.Height() && !request.force;
}

// A window must fit the desktop (at the view scale) and the video memory left beside it.
bool TDisplayHandler::FullScreenUnlessWindowFits(TDisplayRequest& request) {
  TDisplayHost& host = GetDisplayHost();
  TDXContext& context = *data_->context;
  if (!request.fullScreen && !host.IsHostedPage()) {
    const int scaledWidth = static_cast<int>(request.width * host.ViewScale());
    const int scaledHeight = static_cast<int>(request.height * host.ViewScale());
    if ((scaledWidth >= context.GetDesktopWidth() || scaledHeight >= context.GetDesktopHeight()) &&
        !ForceFullScreen(request, "SMALL",
                         "You cannot run this application at your current screen resolution. Change your display "
                         "settings and run again."))
      return false;
  }
  if (!request.fullScreen && context.IsWindowedOutOfVideoMemory())
    return ForceFullScreen(request, "MEMORY", kOutOfMemoryText);
  return true;
}

// Lets go of every asset and of the old device, gives a top-level window the mode's styles
// and takes on the new size; the player hears of a pending reconfiguration here.
void TDisplayHandler::ReleaseForNewMode(const TDisplayRequest& request) {
  TDisplayHost& host = GetDisplayHost();
  TPlatformData& d = *data_;
  if (TAssetManager* assets = GetAssetManager()) assets->ReleaseAll();
  host.SetDisplayResetPending();

  const bool fullScreen = request.fullScreen;
  if (request.parent == 0 && request.mainWindow != 0) {
    WindowSystem& windows = windowing();
    windows.SetExStyle(request.mainWindow, ex_style::AppWindow | (fullScreen ? ex_style::Topmost : 0));
    // The visible bit is the window's own business here, not the mode's.
    const uint32_t visible = windows.GetStyle(request.mainWindow) & style::Visible;
    windows.SetStyle(request.mainWindow,
                     visible | (fullScreen ? style::Popup
                                           : style::Caption | style::SysMenu | style::ThickFrame | style::MinimiseBox));
  }

  d.fullScreen = fullScreen;
  d.viewport = TRect(0, 0, request.width, request.height);
  d.targetRect = d.screenRect = d.clipRect = d.viewport;
  d.directDraw.reset();
  d.direct3d.reset();
  d.device.reset();
  d.backBuffer.reset();
  d.currentRenderSurface.reset();
  d.ClearBroken();
  TPlatform::SetConfig("dxbroken", "0");
  d.context->ReleaseDevice();

  if (d.modeChoice.reconfigurePending) {
    MessageBox(
        "Your video card doesn't have enough memory in the current mode. Changing to another mode. This setting will "
        "be saved so you won't see this box again. This will take less than a minute. Press OK to continue.",
        "Reconfiguring", message_box::IconWarning, true);
    d.modeChoice.reconfigurePending = false;
  }
}

// Makes the device; a device refused with antialiasing is tried again without it, and the
// options forget the wish.
bool TDisplayHandler::CreateDevice(const TDisplayRequest& request) {
  TPlatformData& d = *data_;
  const int bits = d.modeChoice.lowMemoryVideo ? 16 : 32;
  uint32_t flags = request.embedded ? 3 : 1;
  if (d.options.hintAntialias) flags |= TDXContext::kAntialias;
  auto create = [&] {
    return d.context->Create(request.mainWindow, request.fullScreen, request.width, request.height, bits, flags);
  };
  bool created = create();
  while (!created && (flags & TDXContext::kAntialias)) {
    d.options.antialias = false;
    d.options.hintAntialias = false;
    flags &= ~TDXContext::kAntialias;
    created = create();
  }
  return created;
}

// Full screen moves the window to the screen's corner; the place the player had chosen for
// it is kept for the way back.
void TDisplayHandler::RememberWindowedPlace(const TDisplayRequest& request) {
  TPlatformData& d = *data_;
  // Only a window that has been shown as one has a place of the player's: a first start in
  // full screen has none.
  if (!request.fullScreen || d.fullScreen || !d.device || request.parent != 0 || request.mainWindow == 0) return;
  Rect rect;
  if (windowing().GetWindowRect(request.mainWindow, rect)) d.modeChoice.windowedPlace = Point{rect.left, rect.top};
}

// A window back from full screen returns to where the player had it (kept inside the work
// area, as a new window is); any other window left at the desktop's corner is centred. Full
// screen takes the activation.
void TDisplayHandler::ShowMainWindow(const TDisplayRequest& request) {
  const WindowHandle mainWindow = request.mainWindow;
  if (request.embedded || mainWindow == 0) return;
  WindowSystem& windows = windowing();
  Rect rect;
  const std::optional<Point> place =
      request.fullScreen ? std::nullopt : std::exchange(data_->modeChoice.windowedPlace, std::nullopt);
  if (place) {
    const Rect work = windows.GetWorkArea();
    windows.SetWindowPos(mainWindow, z_order::Top, std::max(place->x, work.left), std::max(place->y, work.top), 0, 0,
                         swp::NoSize | swp::NoZOrder | swp::NoActivate);
  } else if (!request.fullScreen && windows.GetWindowRect(mainWindow, rect) && rect.left == 0 && rect.top == 0) {
    const int screenWidth = windows.GetMetric(Metric::ScreenWidth);
    const int screenHeight = windows.GetMetric(Metric::ScreenHeight);
    windows.SetWindowPos(mainWindow, z_order::Top, (screenWidth - (rect.right - rect.left)) / 2,
                         (screenHeight - (rect.bottom - rect.top)) / 2, 0, 0,
                         swp::NoSize | swp::NoZOrder | swp::NoActivate);
  }
  windows.ShowWindow(mainWindow, show::Show);
  if (request.fullScreen) windows.SetActiveWindow(mainWindow);
}

void TDisplayHandler::OnDisplayCreated() {
  TDisplayHost& host = GetDisplayHost();
  TPlatformData& d = *data_;
  TDXContext& context = *d.context;

  d.directDraw = context.GetDriver();
  d.direct3d = context.GetDirect3D();
  d.device = context.GetDevice();
  const DeviceCaps caps = d.device->GetCaps();
  d.limits.separateTextureMemories = (caps.deviceCaps & kDeviceSeparateTextureMemories) != 0;
  d.limits.noSpecularGouraud = (caps.triangleShadeCaps & kShadeCapsSpecularGouraudRgb) == 0;
  d.limits.squareTexturesOnly = (caps.textureCaps & kTextureCapsSquareOnly) != 0 || caps.maxTextureAspectRatio < 64;

  d.backBuffer = d.device->GetRenderTarget();
  d.currentRenderSurface = d.backBuffer;
  SetInitialDeviceState();
  d.alphaTextureFormat = PixelFormat();  // a new device may take other formats

  TAssetManager* assets = GetAssetManager();
  if (assets && assets->GetCount() > 0 && !host.IsMovieShowing()) context.Present();

  if (!IsReady()) return;
  SetWorld(TMat4());
  SetView(TMat4());
  SetPerspective(0.1f, 1000.0f, 0.785398f, 0.0f);
  SetDefaultLightAndMaterial();

  if (!gCursorSetOnce) {
    gCursorSetOnce = true;
    if (!context.HasPointerImage() && TPlatform::GetInstance())
      TPlatform::GetInstance()->SetCursorTexture(nullptr, 2, 2, 0);
  }

  RestoreAssets();
  // A picture set while there was no device comes now (its texture is back with the
  // assets); later ones come back through the listener.
  if (colorKeyedImage_.texture && !pointerListener_) RestorePointerImages();
  host.RequestRedraw();
  if (d.fullScreen) d.modeChoice.wasFullScreen = true;

  uint32_t frequency = 0;
  d.directDraw->GetMonitorFrequency(&frequency);
  TPlatform::SetConfig("monitorfrequency", str::Format("%d", static_cast<int>(frequency)));
  d.displayBitsPerPixel = static_cast<int>(context.GetDisplayModeDesc().format.bitCount);
  d.SetReady(true);
}

void TDisplayHandler::OnDisplayFailed(int W, int H, bool FS, bool quiet) {
  TDisplayHost& host = GetDisplayHost();
  TPlatformData& d = *data_;
  TDXContext& context = *d.context;

  if (context.HasTooFewColors()) {
    if (!quiet)
      MessageBox(
          "DirectX requires that you have your screen set to 256 color mode or higher for any DirectX application to "
          "run. Please go to your control panel and select 256 color mode or install new video drivers to run this "
          "game. Exiting.",
          "Error", message_box::IconError);
    d.modeChoice.fatal = true;
    Exit(-1);
    return;
  }
  if (host.HostParent() != 0) {
    MarkBroken();
    return;
  }
  if (d.modeChoice.wasFullScreen && FS) {
    MarkBroken();
    TPlatform::Sleep(150);
    return;
  }
  const bool active = WindowIsActive();
  const bool foreground = host.IsForeground();
  if (!d.modeChoice.fallbackInProgress && !(active && foreground)) {
    DebugLog("SetDisplay marking DirectX Broken: %s, %s", active ? "ACTIVE" : "INACTIVE",
             foreground ? "FOREGROUND" : "BACKGROUND");
    MarkBroken();
    return;
  }

  if (!FS) {
    const char* reason = nullptr;
    if (context.GetColorCount() != -1)
      reason = "Cannot run in 256 color mode or lower in a window. Switching to full screen.";
    else if (!(W < context.GetDesktopWidth() && H < context.GetDesktopHeight()))
      reason = "Cannot run in a window when your desktop is set to 800x600 or lower resolution. Switching to full "
               "screen.";
    else if (context.IsWindowedOutOfVideoMemory())
      reason = "Cannot run in a window: Insufficient video memory. Switching to full screen.";
    if (reason) {
      if (!quiet) MessageBox(reason, "Error", message_box::IconWarning);
      d.modeChoice.fallbackInProgress = true;
      NestedSetDisplay(W, H, true, true, false);
      return;
    }
  }

  if (d.modeChoice.fallbackInProgress) {
    DebugLog("ERROR FALLBACK FAILED");
    MessageBox(
        "Failed to initialize window. Please try running the game again. If that doesn't help, try changing the "
        "screen resolution and color depth. If that fails, then your video card does not support this game.",
        "Error", message_box::IconError, true);
    host.PostQuit(0);
    d.modeChoice.fatal = true;
    return;
  }

  d.modeChoice.fallbackInProgress = true;
  if (FS) {
    NestedSetDisplay(W, H, false, true, false);
    if (!quiet)
      MessageBox("Failed to initialize full screen mode. Your video card is not supported. Trying to run in a window.",
                 "Error", message_box::IconWarning);
  } else {
    if (!quiet) MessageBox("Failed to initialize windowed mode. Trying full screen.", "Error", message_box::IconWarning);
    NestedSetDisplay(W, H, true, false, false);
  }
}

bool TDisplayHandler::SetFullScreen(bool on) {
  TDXContext& context = *data_->context;
  if (!on) {
    if (context.GetColorCount() != -1) return false;
    if (!WindowFitsDesktop()) return false;
    if (context.IsWindowedOutOfVideoMemory() || data_->modeChoice.lowMemoryVideo) return false;
  }
  SetDisplay(data_->targetRect.Width(), data_->targetRect.Height(), on, false, false, false);
  return true;
}

bool TDisplayHandler::WindowFitsDesktop() {
  const TDXContext& context = *data_->context;
  return data_->targetRect.Width() < context.GetDesktopWidth() &&
         data_->targetRect.Height() < context.GetDesktopHeight();
}

// Out of video memory: low-memory video for the rest of the run and, through the
// per-machine file, for later runs.
void TDisplayHandler::OnOutOfVideoMemory() {
  if (data_->modeChoice.lowMemoryVideo || !data_->direct3d) return;
  DebugLog("OutOfVideoMemory triggered!");
  data_->modeChoice.lowMemoryVideo = true;
  MarkBroken();
  data_->modeChoice.reconfigurePending = true;

  TXmlNode settings("Settings");
  settings.SetAttribute("LowMemoryVideo", "1");
  const str text = settings.ToString();
  // Written whole or not at all: a half-written file would lose the choice at the next start.
  WriteWholeFile(kDisplayFile, text.c_str(), text.length());
}

void TDisplayHandler::RefreshDesktopMetrics() { data_->context->ReadDesktopMetrics(); }

void TDisplayHandler::FlipToGdi() {
  if (data_->directDraw) DxCheck(data_->directDraw->FlipToDesktopSurface(), kSource, "a message box may not show over the full screen");
}

void TDisplayHandler::SetVSync(bool on) { data_->context->SetVSync(on); }

Point TDisplayHandler::GetWindowOrigin() { return data_->context->GetWindowOrigin(); }

