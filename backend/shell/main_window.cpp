#include "backend/shell/main_window.h"

#include <string>

#include "backend/shell/process_exit.h"
#include "core/base/log.h"
#include "platform/api/text_units.h"
#include "platform/api/window_styles.h"

using platform::WindowHandle;
using platform::windowing;

namespace {

constexpr const char* kInitialTitle = "Mossgrave";
constexpr int kIconResource = 99;
// The window test mode asks for this size less the client area the window was made with.
constexpr int kAxTestWidth = 960;
constexpr int kAxTestHeight = 720;

}  // namespace

bool TMainWindow::Create(const Options& options) {
  platform::WindowSystem& ws = windowing();
  platform::WindowClass windowClass;
  windowClass.name = options.className.c_str();
  windowClass.proc = options.proc;
  windowClass.iconResource = kIconResource;
  windowClass.cursor = platform::kArrowCursor;
  windowClass.wide = options.wide;
  // A class left by an earlier window of this process is the same class.
  ws.RegisterWindowClass(windowClass);

  const WindowHandle parent = options.externalParent;
  if (parent != 0 && !ws.IsWindow(parent)) {
    DebugLog("Error: mExternalWindowParent is lost, exiting!");
    ExitProgram(-1);
  }

  platform::WindowDesc desc;
  desc.className = options.className.c_str();
  desc.title = kInitialTitle;
  desc.width = kInitialWidth;
  desc.height = kInitialHeight;
  if (parent == 0) {
    desc.style = platform::style::Caption | platform::style::SysMenu | platform::style::ThickFrame |
                 platform::style::MinimiseBox;
    desc.exStyle = platform::ex_style::AppWindow;
  } else {
    desc.style = platform::style::Child | platform::style::Visible;
    desc.parent = parent;
  }
  window_ = ws.CreateWindow(desc);
  if (window_ == 0) {
    DebugLog("Error: the main window could not be created");
    return false;
  }
  host_ = ws.GetParent(window_);

  if (options.axTest) {
    platform::Rect client;
    platform::Rect placed;
    ws.GetClientRect(window_, client);
    ws.GetWindowRect(window_, placed);
    ws.MoveWindow(window_, placed.left, placed.top, kAxTestWidth - client.Width(), kAxTestHeight - client.Height());
    ws.ShowWindow(window_, platform::show::Show);
  }

  ws.SetUserData(window_, options.owner);
  ws.SetActiveWindow(window_);
  return true;
}

void TMainWindow::Destroy(WindowHandle keep) {
  if (window_ == 0) return;
  // The slot is cleared also on a window that stays, so it no longer leads to the owner.
  windowing().SetUserData(window_, 0);
  if (window_ != keep) windowing().DestroyWindow(window_);
  window_ = 0;
}

void TMainWindow::SetTitle(const str& utf8Title, bool utf8Mode) {
  if (window_ == 0) return;
  windowing().SetWindowTitle(window_, utf8Title.c_str(),
                             utf8Mode ? platform::TextEncoding::Utf8 : platform::TextEncoding::Latin1);
}

bool TMainWindow::IsForeground(bool orAnAncestor) const {
  platform::WindowSystem& ws = windowing();
  const WindowHandle foreground = ws.GetForegroundWindow();
  if (!orAnAncestor) return foreground != 0 && foreground == window_;
  for (WindowHandle w = window_; w != 0; w = ws.GetParent(w))
    if (w == foreground) return true;
  return false;
}

bool TMainWindow::SetClipboardText(const str& text) { return windowing().SetClipboardText(text.c_str()); }

str TMainWindow::GetClipboardText(bool utf8Mode) {
  platform::WindowSystem& ws = windowing();
  if (!ws.ClipboardHasText()) return str("");
  if (utf8Mode && ws.ClipboardHasUnicode()) {
    std::u16string units;
    if (!ws.GetClipboardUnicode(units)) return str("");
    return str(platform::Utf16ToUtf8(units).c_str());
  }
  std::string bytes;
  if (!ws.GetClipboardText(bytes)) return str("");
  return str(bytes.c_str());
}
