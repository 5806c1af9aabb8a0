// Feeds the application shell what reaches it from outside: a command line (the input up to
// its first zero byte) for the switch parsers, then a stream of raw window messages and
// system events for the platform record's window procedure and event pump.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/shell/command_line.h"
#include "backend/shell/platform_impl.h"
#include "core/app/event.h"
#include "platform/api/virtual_keys.h"
#include "platform/headless/headless_os.h"
#include "platform/headless/headless_shell.h"
#include "platform/headless/headless_windows.h"

namespace {

using namespace platform;

void InstallServicesOnce() {
  static bool installed = [] {
    Service<Os>::Install(new HeadlessOs());
    auto* shellServices = new HeadlessShell();
    shellServices->SetExecutablePath("/fuzz/brellum-zint");
    Service<Shell>::Install(shellServices);
    return true;
  }();
  (void)installed;
}

constexpr uint32_t kMessages[] = {
    msg::Paint,       msg::KeyDown,     msg::KeyUp,       msg::Char,           msg::SysKeyDown,
    msg::SysChar,     msg::MouseMove,   msg::LButtonDown, msg::LButtonUp,      msg::RButtonDown,
    msg::RButtonUp,   msg::MButtonDown, msg::MButtonUp,   msg::MouseWheel,     msg::XButtonDown,
    msg::XButtonUp,   msg::MouseHover,  msg::MouseLeave,  msg::CaptureChanged, msg::Timer,
    msg::User,        msg::User + 2,    msg::User + 100,  msg::Size,           msg::DisplayChange,
};

void ParseCommandLine(const std::string& line) {
  const str commandLine(line.c_str());
  (void)HasSwitch(commandLine, switches::kMultiple);
  (void)HostWindowArgument(commandLine);
  (void)CheatWord(commandLine);
  (void)WorkingFolderArgument(commandLine);
  (void)HostProgramArgument(commandLine);
  (void)OptionPairs(commandLine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InstallServicesOnce();
  size_t at = 0;
  while (at < size && data[at] != 0) ++at;
  ParseCommandLine(std::string(reinterpret_cast<const char*>(data), at));

  HeadlessWindowSystem ws;
  Service<WindowSystem>::ScopedInstall installed(&ws);
  {
    auto record = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
    record->StopPointerThread();  // no pointer thread: runs stay deterministic
    if (record->CreateMainWindow()) {
      const WindowHandle window = record->MainWindow();
      ws.ShowWindow(window, show::Normal);
      TEvent event;
      for (size_t i = at + 1; i + 3 < size; i += 4) {
        const uint8_t op = data[i];
        const uintptr_t wParam = data[i + 1] | (uintptr_t(data[i + 2]) << 8) | (uintptr_t(op & 0xF0) << 12);
        const intptr_t lParam = intptr_t(data[i + 3]) * 0x01010101;
        switch (op % 8) {
          case 0: ws.RequestClose(window); break;
          case 1: ws.MinimiseBySystem(window); break;
          case 2: ws.RestoreBySystem(window); break;
          case 3: ws.ActivateOtherApplication(); break;
          case 4: ws.ActivateBySystem(window); break;
          default:
            ws.InjectInput(window, kMessages[data[i + 1] % (sizeof kMessages / sizeof kMessages[0])], wParam,
                           lParam);
            break;
        }
        // Every event up to the next idle one (or a bounded number of them).
        for (int turn = 0; turn < 8; ++turn) {
          record->GetEvent(event);
          if (event.type == kEventIdle) break;
        }
      }
    }
  }
  return 0;
}
