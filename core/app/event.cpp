#include "core/app/event.h"

#include "platform/api/virtual_keys.h"

int32_t KeyCodeFromVirtualKey(int virtualKey) {
  namespace vk = platform::vk;
  if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9) return '0' + (virtualKey - vk::Numpad0);
  switch (virtualKey) {
    case vk::Up: return kKeyUp;
    case vk::Down: return kKeyDown;
    case vk::Left: return kKeyLeft;
    case vk::Right: return kKeyRight;
    case vk::Insert: return kKeyInsert;
    case vk::PageUp: return kKeyPageUp;
    case vk::PageDown: return kKeyPageDown;
    case vk::Delete: return kKeyDelete;
    case vk::Multiply: return '*';
    case vk::Add: return '+';
    case vk::Subtract: return '-';
    case vk::Decimal: return '.';
    case vk::Divide: return '/';
    case vk::Separator: return '\n';
    case vk::Semicolon: return ';';
    case vk::Equals: return '+';
    case vk::Comma: return ',';
    case vk::Minus: return '-';
    case vk::Period: return '.';
    case vk::Slash: return '/';
    case vk::Grave: return '`';
    case vk::LeftBracket: return '[';
    case vk::Backslash: return '\\';
    case vk::RightBracket: return ']';
    case vk::Apostrophe: return '\'';
    default: return virtualKey & 0xFFFF;
  }
}
