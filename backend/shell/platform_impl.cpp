#include "backend/shell/platform_impl.h"

#include <cctype>
#include <cstdio>

#include "backend/shell/command_line.h"
#include "backend/shell/process_exit.h"
#include "backend/shell/system_pointer_image.h"
#include "core/render/texture.h"
#include "core/asset/asset_loader.h"
#include "core/app/color.h"
#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/app/settings.h"
#include "core/base/log.h"
#include "core/base/rect.h"
#include "core/io/file_names.h"
#include "core/online/portal_modes.h"
#include "platform/api/os.h"

using platform::WindowHandle;
using platform::windowing;

namespace {

constexpr const char* kDefaultGameName = "Fernhollow Application";
constexpr const char* kSystemPointerFile = "__systemcursor__.png";

// The main window's procedure finds its record in the window's slot.
intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* record = reinterpret_cast<TPlatformImpl*>(windowing().GetUserData(window));
  if (record == nullptr) return windowing().DefWindowProc(window, message, wParam, lParam);
  return record->WindowProc(window, message, wParam, lParam);
}

// The executable's path lower-cased, without backslashes and colons: the name from which
// the lock and the window class are made, so every start of the same program meets the
// same lock whatever letter case its path was typed in.
str InstanceStem(const str& executablePath) {
  std::string stem;
  for (const char* c = executablePath.c_str(); *c != '\0'; ++c) {
    if (*c == '\\' || *c == ':') continue;
    stem += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return str(stem.c_str());
}

}  // namespace

// Construction ------------------------------------------------------------------------------

TPlatformImpl::TPlatformImpl(uintptr_t /*instance*/, const str& commandLine, int /*showCommand*/,
                             bool skipSingleInstance, const TVersionInfo& version)
    : commandLine_(commandLine) {
  utf8Mode_ = GetSettingBool(setting::kUtf8Mode);

  const str stem = InstanceStem(folders_.ExecutablePath());
  mutexName_ = stem + "_MUTEX";
  className_ = stem + "_WNDCLASS";
  if (!skipSingleInstance) {
    switch (platform::shell().AcquireInstanceLock(mutexName_.c_str(), instanceLock_)) {
      case platform::InstanceLockResult::Acquired: break;
      case platform::InstanceLockResult::HeldElsewhere: {
        // The copy already running comes to the front instead; one started from a terminal
        // says so rather than ending without a word.
        const bool asked = platform::shell().SignalInstance(mutexName_.c_str());
        DebugLog("Another copy is running (%s): %s", mutexName_.c_str(),
                 asked ? "asked it to come to the front" : "it could not be reached");
        std::fprintf(stderr, "Another copy of this game is already running%s. Start with --multiple to run one more.\n",
                     asked ? ": its window was asked to come to the front" : "");
        ExitProgram(0);
      }
      case platform::InstanceLockResult::Failed:
        // Without a lock the program still runs; a second copy is merely not kept out.
        DebugLog("Could not take the single-instance lock %s", mutexName_.c_str());
        break;
    }
  }

  startTime_ = static_cast<uint32_t>(platform::os().MonotonicMs());
  timeOffset_ = 0;

  if (version.present) {
    version_ = FormatFileVersion(version);
    const char* product = version.productName.c_str();
    while (*product != '\0' && std::isspace(static_cast<unsigned char>(*product))) ++product;
    productName_ = product;
    gameName_ = TPlatform::GetConfig(setting::kGameName, productName_);
    buildTag_ = version.internalName;
  }
  if (gameName_.length() == 0) gameName_ = TPlatform::GetConfig(setting::kGameName, kDefaultGameName);

  pointerThread_.Start();
}

TPlatformImpl::~TPlatformImpl() {
  systemPointerTexture_.reset();
  pointerTexture_.reset();
  pointerThread_.Stop();
  instanceLock_.reset();
  // A window that is its own host (the window test mode) stays for the host.
  window_.Destroy(externalParent_);
}

void TPlatformImpl::StopPointerThread() { pointerThread_.Stop(); }

bool TPlatformImpl::IsHostedMode() const { return HasSwitch(commandLine_, switches::kHosted); }

void TPlatformImpl::PostToHost(uint32_t first, uint32_t second) {
  if (hostChannel_) {
    hostChannel_->Send({first, second});
  } else if (externalParent_ != 0) {
    windowing().PostMessage(externalParent_, platform::msg::User, first, static_cast<intptr_t>(second));
  }
}

bool TPlatformImpl::HostGone() {
  if (hostChannel_ && !hostChannel_->IsOpen()) return true;
  return externalParent_ != 0 && !windowing().IsWindow(externalParent_);
}

void TPlatformImpl::ShowHostPointer() {
  if (TPlatform* application = TPlatform::GetInstance()) application->ShowMouse(false);
  platform::WindowSystem& ws = windowing();
  if (window_.Handle() != 0) ws.SetClassCursor(window_.Handle(), platform::kArrowCursor);
  ws.SetCursor(platform::kArrowCursor);
}

void TPlatformImpl::RestoreGamePointer() {
  if (TPlatform* application = TPlatform::GetInstance()) {
    application->SetCursorTexture(pointerTexture_, pointerHotX_, pointerHotY_, 0);
    application->ShowMouse(true);
  }
  if (TShellDisplay* display = pointerThread_.Display()) display->ApplyPointerCursor(pointerVisible_);
}

void TPlatformImpl::ResolveFolders() { folders_.Resolve(gameName_, embedded_ && !IsHostedMode(), commandLine_); }

void TPlatformImpl::SetShellDisplay(TShellDisplay* display) { pointerThread_.SetDisplay(display); }

void TPlatformImpl::SetShellWindowManager(TShellWindowManager* manager) {
  pointerThread_.SetWindowManager(manager);
  windowManager_ = manager;
}

// Clock and settings ------------------------------------------------------------------------

uint32_t TPlatformImpl::Timer() {
  // Unsigned arithmetic: the clock keeps counting through the wrap of the system's count.
  const uint32_t now = static_cast<uint32_t>(platform::os().MonotonicMs());
  return now - startTime_ + static_cast<uint32_t>(timeOffset_) - GetHostPausedTime();
}

void TPlatformImpl::OnSetting(const str& key, const str& value) {
  if (key == setting::kVSync) {
    if (TShellDisplay* display = pointerThread_.Display()) display->SetVSync(value.ToInt() != 0);
  }
  if (key == setting::kViewportScale) {
    const float scale = value.ToFloat();
    if (scale > 0.0f) viewScaleX_ = viewScaleY_ = scale;
  }
}

float TPlatformImpl::GetViewScale(bool* embedded) const {
  if (embedded) *embedded = embedded_;
  return viewScaleX_;
}

// Main window -------------------------------------------------------------------------------

bool TPlatformImpl::CreateMainWindow() {
  TMainWindow::Options options;
  options.className = className_;
  options.wide = utf8Mode_;
  options.externalParent = externalParent_;
  options.axTest = axTest_;
  options.proc = MainWindowProc;
  options.owner = reinterpret_cast<uintptr_t>(this);
  if (!window_.Create(options)) return false;
  const WindowHandle window = window_.Handle();
  TPlatform::SetConfig(setting::kWindowHandle, str::Format("%lu", static_cast<unsigned long>(window)));
  return true;
}

void TPlatformImpl::SetWindowTitle(const str& utf8Title) { window_.SetTitle(utf8Title, utf8Mode_); }

bool TPlatformImpl::IsForeground() { return window_.IsForeground(IsHostedMode()); }

bool TPlatformImpl::SetFullScreen(bool on) {
  TShellDisplay* display = pointerThread_.Display();
  if (IsHostedMode()) {
    windowing().SendMessage(window_.Host(), platform::msg::User, on ? 1 : 0, 0);
    fullScreenRequestedFromHost_ = on;
    if (display) display->SetFullScreen(false);
    return true;
  }
  return display ? display->SetFullScreen(on) : false;
}

bool TPlatformImpl::IsFullScreen() {
  if (IsHostedMode()) return fullScreenRequestedFromHost_;
  TShellDisplay* display = pointerThread_.Display();
  return display ? display->IsFullScreen() : false;
}

// A host page sizes the game itself; only the game's own window must fit the desktop.
bool TPlatformImpl::WindowFitsDesktop() {
  if (IsHostedMode()) return true;
  TShellDisplay* display = pointerThread_.Display();
  return display ? display->WindowFitsDesktop() : true;
}

void TPlatformImpl::SetDisplay(int width, int height, bool fullScreen) {
  platform::WindowSystem& ws = windowing();
  if (IsHostedMode()) {
    ws.SendMessage(window_.Host(), platform::msg::User, fullScreen ? 1 : 0, 0);
    fullScreenRequestedFromHost_ = fullScreen;
    fullScreen = false;
  }
  displayWidth_ = width;
  displayHeight_ = height;
  viewScaleX_ = viewScaleY_ = 1.0f;
  if (embedded_ && width > 0) {
    platform::Rect hostClient;
    if (ws.GetClientRect(window_.Host(), hostClient)) viewScaleX_ = viewScaleY_ = float(hostClient.Width()) / float(width);
  }

  TShellDisplay* display = pointerThread_.Display();
  if (display) {
    display->SetDisplay(width, height, fullScreen, false, false, externalParent_ != 0);
  } else if (window_.Handle() != 0) {
    // Without a display the window itself takes the display's size and shows.
    platform::Rect placed;
    ws.GetWindowRect(window_.Handle(), placed);
    ws.MoveWindow(window_.Handle(), placed.left, placed.top, width, height);
    ws.ShowWindow(window_.Handle(), platform::show::Normal);
    ws.SetForegroundWindow(window_.Handle());
  }

  if (!displaySetOnce_) {
    displaySetOnce_ = true;
    if (TRenderer::Exists()) TRenderer::GetInstance()->FillRect(TRect(0, 0, width, height), TColor(0, 0, 0, 0), nullptr);
  }
  if (display) display->CalibrateTexelOffset();
  if (window_.Handle() != 0) ws.SetTimer(window_.Handle(), kWakeTimerId, kWakeTimerMs);
}

void TPlatformImpl::SetCursorTexture(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, int flag) {
  if (flag == 0) {
    pointerTexture_ = texture;
    pointerHotX_ = hotX;
    pointerHotY_ = hotY;
  }
  if (!pointerVisible_) return;
  TShellDisplay* display = pointerThread_.Display();
  // Without a display nothing would draw the pointer: the system keeps drawing its own.
  if (display == nullptr) return;
  const std::shared_ptr<TTexture> image = texture ? texture : SystemPointerTexture();
  display->SetPointerImage(image, hotX, hotY);
  // The display draws the pointer from now on; without a picture the system's stays.
  if (image && window_.Handle() != 0) windowing().SetClassCursor(window_.Handle(), 0);
}

std::shared_ptr<TTexture> TPlatformImpl::SystemPointerTexture() {
  if (systemPointerTried_) return systemPointerTexture_;
  systemPointerTried_ = true;
  RegisterMemoryFile(kSystemPointerFile, SystemPointerImage(), SystemPointerImageSize());
  TAssetRequest request;
  request.fileName = kSystemPointerFile;
  request.options = "?simple";
  request.mapKey = request.fileName + request.options;
  if (const TAssetLoader* loader = FindAssetLoader("png")) {
    systemPointerTexture_ = std::dynamic_pointer_cast<TTexture>((*loader)(request).asset);
  }
  if (!systemPointerTexture_) DebugLog("Error: could not load the built-in pointer %s", kSystemPointerFile);
  return systemPointerTexture_;
}

void TPlatformImpl::PostQuit(int exitCode) { windowing().PostQuitMessage(exitCode); }

void TPlatformImpl::OpenBrowser(const str& url) {
  platform::WindowSystem& ws = windowing();
  if (IsHostedMode() && fullScreenRequestedFromHost_ && externalParent_ != 0)
    ws.ShowWindow(ws.GetRootAncestor(externalParent_), platform::show::Minimise);
  const str program = HostProgramArgument(commandLine_);
  // The link is one argument to the program, never a command for an interpreter.
  if (embedded_ && program.length() > 0) {
    platform::shell().RunProgram(program.c_str(), url.c_str());
  } else {
    platform::shell().OpenLink(url.c_str());
  }
}

bool TPlatformImpl::SetClipboardText(const str& text) { return window_.SetClipboardText(text); }

str TPlatformImpl::GetClipboardText() { return window_.GetClipboardText(utf8Mode_); }
