#include "tools/window-demo/message_names.h"

#include "platform/api/window_messages.h"

namespace window_demo {

const char* MessageName(uint32_t message) {
  using namespace platform::msg;
  switch (message) {
    case Destroy: return "Destroy";
    case Size: return "Size";
    case SetFocus: return "SetFocus";
    case KillFocus: return "KillFocus";
    case Paint: return "Paint";
    case Close: return "Close";
    case Quit: return "Quit";
    case EraseBackground: return "EraseBackground";
    case ActivateApp: return "ActivateApp";
    case SetCursor: return "SetCursor";
    case MouseActivate: return "MouseActivate";
    case WindowPosChanging: return "WindowPosChanging";
    case WindowPosChanged: return "WindowPosChanged";
    case KeyDown: return "KeyDown";
    case KeyUp: return "KeyUp";
    case Char: return "Char";
    case SysKeyDown: return "SysKeyDown";
    case SysKeyUp: return "SysKeyUp";
    case SysChar: return "SysChar";
    case Timer: return "Timer";
    case MouseMove: return "MouseMove";
    case LButtonDown: return "LButtonDown";
    case LButtonUp: return "LButtonUp";
    case RButtonDown: return "RButtonDown";
    case RButtonUp: return "RButtonUp";
    case MButtonDown: return "MButtonDown";
    case MButtonUp: return "MButtonUp";
    case MouseWheel: return "MouseWheel";
    case XButtonDown: return "XButtonDown";
    case XButtonUp: return "XButtonUp";
    case CaptureChanged: return "CaptureChanged";
    case MouseHover: return "MouseHover";
    case MouseLeave: return "MouseLeave";
    default: return "Unknown";
  }
}

}  // namespace window_demo
