#include "backend/display/display_host.h"

#include <cstdlib>

#include "core/base/log.h"

namespace {
TDisplayHost gDefaultHost;
TDisplayHost* gHost = nullptr;
}  // namespace

TDisplayHost& GetDisplayHost() { return gHost ? *gHost : gDefaultHost; }

TDisplayHost* SetDisplayHost(TDisplayHost* host) {
  TDisplayHost* previous = gHost;
  gHost = host;
  return previous;
}

// Without a main window there is nothing to ask the window system about: the display
// counts as an active, visible, foreground one.
bool TDisplayHost::IsActive() {
  const platform::WindowHandle window = MainWindow();
  return window == 0 || platform::windowing().GetActiveWindow() == window;
}

bool TDisplayHost::IsMinimised() {
  const platform::WindowHandle window = MainWindow();
  return window != 0 && platform::windowing().IsMinimised(window);
}

bool TDisplayHost::IsForeground() {
  const platform::WindowHandle window = MainWindow();
  return window == 0 || platform::windowing().GetForegroundWindow() == window;
}

void TDisplayHost::ExitProcess(int code) { std::exit(code); }

int TDisplayHost::MessageBox(const std::string& text, const std::string& caption, uint32_t type,
                             platform::WindowHandle owner) {
  if (MainWindow() == 0) {
    DebugLog("%s: %s", caption.c_str(), text.c_str());
    return platform::message_box::AnswerOk;
  }
  return platform::windowing().MessageBox(owner, text, caption, type);
}

void TDisplayHost::PostQuit(int code) {
  if (MainWindow() != 0) platform::windowing().PostQuitMessage(code);
}
