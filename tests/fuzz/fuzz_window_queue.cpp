// Drives the in-memory window layer with arbitrary sequences of user input, system events
// and program requests, including window procedures that destroy windows, take the capture
// or post more messages from inside a message. Each input byte pair is one operation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/api/text_units.h"
#include "platform/headless/headless_os.h"
#include "platform/headless/headless_windows.h"

namespace {

using namespace platform;

HeadlessOs& FuzzOs() {
  static HeadlessOs* os = [] {
    auto* made = new HeadlessOs();
    Service<Os>::Install(made);
    return made;
  }();
  return *os;
}

struct Driver {
  HeadlessWindowSystem ws;
  std::vector<WindowHandle> windows;
  uint8_t reaction = 0;  // what procedures do from inside a message, chosen by the input

  WindowHandle Pick(uint8_t b) { return windows.empty() ? 0 : windows[b % windows.size()]; }

  intptr_t Proc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
    switch ((reaction + m) % 16) {
      case 0: ws.DestroyWindow(w); return 0;
      case 1: ws.SetCapture(w); break;
      case 2: ws.ReleaseCapture(); break;
      case 3: ws.PostMessage(w, msg::User, wp, lp); break;
      case 4: ws.TrackMouse(w, track::Hover | track::Leave); break;
      default: break;
    }
    return ws.DefWindowProc(w, m, wp, lp);
  }

  void Run(const uint8_t* data, size_t size) {
    ws.RegisterWindowClass({"w", [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
                              return Proc(w, m, wp, lp);
                            },
                            0, kArrowCursor, true});
    ws.RegisterWindowClass({"a", [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
                              return Proc(w, m, wp, lp);
                            },
                            0, kArrowCursor, false});
    for (size_t i = 0; i + 1 < size; i += 2) {
      const uint8_t op = data[i], arg = data[i + 1];
      switch (op % 24) {
        case 0:
        case 1: {
          WindowDesc d;
          d.className = (arg & 1) ? "w" : "a";
          d.x = arg;
          d.y = arg / 2;
          d.width = 1 + arg * 3;
          d.height = 1 + arg * 2;
          d.style = (arg & 2) ? style::Visible : 0;
          if (arg & 4) {
            d.parent = Pick(arg >> 3);
            d.style |= style::Child;
          }
          if (WindowHandle w = ws.CreateWindow(d)) windows.push_back(w);
          break;
        }
        case 2: windows.push_back(ws.CreateHostWindow({arg, arg, arg + 300, arg + 200})); break;
        case 3: ws.DestroyWindow(Pick(arg)); break;
        case 4: ws.KeyDown(arg, arg & 1); break;
        case 5: ws.KeyUp(arg, arg & 1); break;
        case 6: ws.TypeText(std::string(reinterpret_cast<const char*>(data + i + 1), size - i - 1 > 4 ? 4 : 1)); break;
        case 7: ws.MoveMouseTo({arg * 4 - 100, arg * 3 - 50}); break;
        case 8: ws.MouseButton(static_cast<MouseButton>(arg % 5), arg & 8); break;
        case 9: ws.Wheel(int(int8_t(arg)) * 40); break;
        case 10: ws.SetCapture(Pick(arg)); break;
        case 11: ws.ReleaseCapture(); break;
        case 12: ws.TrackMouse(Pick(arg), arg & 0x80 ? track::Cancel | track::Leave : track::Hover | track::Leave); break;
        case 13: ws.SetTimer(Pick(arg), arg & 3, arg); break;
        case 14: ws.KillTimer(Pick(arg), arg & 3); break;
        case 15: FuzzOs().AdvanceMs(arg * 8); break;
        case 16: ws.ShowWindow(Pick(arg), arg % 10); break;
        case 17: (arg & 1) ? ws.ActivateBySystem(Pick(arg >> 1)) : ws.ActivateOtherApplication(); break;
        case 18: ws.PostMessage(Pick(arg), msg::User + arg, arg, arg); break;
        case 19: ws.SetParent(Pick(arg), Pick(arg >> 4)); break;
        case 20: ws.SetWindowPos(Pick(arg), arg & 1 ? z_order::Topmost : z_order::Top, arg, arg, arg, arg, arg >> 4); break;
        case 21: ws.SetFocus(Pick(arg)); break;
        case 22: reaction = arg; break;
        default: {
          Message m;
          for (int n = 0; n < 64 && ws.PeekMessage(m, arg & 1 ? PeekFilter::QuitOnly : PeekFilter::Any); ++n) {
            ws.TranslateMessage(m);
            ws.DispatchMessage(m);
          }
          break;
        }
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzOs().SetTimeMs(static_cast<int32_t>(size * 7919));
  {
    Driver driver;
    driver.Run(data, size);
  }
  // The text conversions at the layer's edges: whatever comes in leaves as valid UTF-8.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = EncodeUtf8(DecodeUtf8(bytes));
  if (!IsValidUtf8(utf8) || Utf16ToUtf8(Utf8ToUtf16(utf8)) != utf8) __builtin_trap();
  if (IsValidUtf8(bytes) && utf8 != bytes) __builtin_trap();
  return 0;
}
