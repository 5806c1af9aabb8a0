// window-demo: opens an 800x600 window through the SDL window layer, logs every message
// its window procedure receives on standard output, and ends when the window's close
// button is pressed (close, destroy, quit).
//
//   window-demo [--timeout-ms N]   ends by itself after N ms as well
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/api/os.h"
#include "platform/api/virtual_keys.h"
#include "platform/linux/linux_os.h"
#include "platform/sdl/sdl_window_system.h"
#include "tools/window-demo/message_names.h"

namespace {

using namespace platform;

constexpr uintptr_t kWakeTimer = 1;

void LogMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  const char* name = window_demo::MessageName(message);
  switch (message) {
    case msg::KeyDown:
    case msg::KeyUp:
    case msg::SysKeyDown:
    case msg::SysKeyUp:
      std::printf("%s vk=0x%02X ext=%d alt=%d\n", name, static_cast<unsigned>(wParam),
                  (lParam & key_bits::Extended) != 0, (lParam & key_bits::AltContext) != 0);
      break;
    case msg::Char:
    case msg::SysChar: std::printf("%s 0x%04X\n", name, static_cast<unsigned>(wParam)); break;
    case msg::MouseMove:
    case msg::LButtonDown:
    case msg::LButtonUp:
    case msg::RButtonDown:
    case msg::RButtonUp:
    case msg::MButtonDown:
    case msg::MButtonUp:
      std::printf("%s x=%d y=%d\n", name, SignedLowWord(lParam), SignedHighWord(lParam));
      break;
    case msg::MouseWheel: std::printf("%s delta=%d\n", name, SignedHighWord(wParam)); break;
    case msg::Size:
      std::printf("%s kind=%u %dx%d\n", name, static_cast<unsigned>(wParam), LowWord(lParam), HighWord(lParam));
      break;
    case msg::ActivateApp: std::printf("%s %u\n", name, static_cast<unsigned>(wParam)); break;
    default: std::printf("%s\n", name); break;
  }
}

intptr_t DemoWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  WindowSystem& ws = windowing();
  if (message != msg::Timer && message != msg::SetCursor && message != msg::MouseMove) {
    LogMessage(message, wParam, lParam);
  }
  switch (message) {
    case msg::Close:
      std::printf("close requested\n");
      ws.DestroyWindow(window);
      return 0;
    case msg::Destroy: ws.PostQuitMessage(0); return 0;
    case msg::LButtonDown: ws.SetCapture(window); return 0;
    case msg::LButtonUp: ws.ReleaseCapture(); return 0;
    case msg::MouseMove:
      LogMessage(message, wParam, lParam);
      ws.TrackMouse(window, track::Leave);
      return 0;
    default: return ws.DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  long timeoutMs = -1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc) timeoutMs = std::strtol(argv[++i], nullptr, 10);
  }

  InstallLinuxOs();
  SdlWindowSystem windows;
  if (!windows.Ok()) {
    std::fprintf(stderr, "window-demo: no window system: %s\n", windows.Error().c_str());
    return 2;
  }
  Service<WindowSystem>::ScopedInstall windowing(&windows);

  WindowClass cls;
  cls.name = "window_demo_WNDCLASS";
  cls.proc = DemoWindowProc;
  cls.wide = true;
  windows.RegisterWindowClass(cls);

  WindowDesc desc;
  desc.className = cls.name;
  desc.title = "Fernhollow window demo";
  desc.width = 800;
  desc.height = 600;
  desc.style = style::Caption | style::SysMenu | style::MinimiseBox | style::Visible;
  desc.exStyle = ex_style::AppWindow;
  const WindowHandle window = windows.CreateWindow(desc);
  if (!window) {
    std::fprintf(stderr, "window-demo: the window could not be made: %s\n", windows.Error().c_str());
    return 2;
  }
  windows.SetTimer(window, kWakeTimer, 250);
  std::printf("window open 800x600\n");

  const int32_t start = os().MonotonicMs();
  Message m;
  for (;;) {
    if (windows.PeekMessage(m, PeekFilter::Any)) {
      if (m.message == msg::Quit) break;
      windows.TranslateMessage(m);
      windows.DispatchMessage(m);
      continue;
    }
    if (timeoutMs >= 0 && os().MonotonicMs() - start > timeoutMs) {
      std::printf("timed out\n");
      return 1;
    }
    os().SleepMs(1);
  }
  std::printf("quit\n");
  return 0;
}
