// Message codes and parameter layouts of the window layer.
//
// The engine's window procedure and event pump were designed around a classic desktop
// message model; these constants keep that model's numbers so the values the pump and
// procedure compare against (and hand on in events) stay what the game expects.
#pragma once

#include <cstdint>

namespace platform {

namespace msg {
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t Size = 0x0005;
constexpr uint32_t SetFocus = 0x0007;
constexpr uint32_t KillFocus = 0x0008;
constexpr uint32_t Paint = 0x000F;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t Quit = 0x0012;
constexpr uint32_t EraseBackground = 0x0014;
constexpr uint32_t ActivateApp = 0x001C;
constexpr uint32_t SetCursor = 0x0020;
constexpr uint32_t MouseActivate = 0x0021;
constexpr uint32_t WindowPosChanging = 0x0046;
constexpr uint32_t WindowPosChanged = 0x0047;
constexpr uint32_t DisplayChange = 0x007E;
constexpr uint32_t NcHitTest = 0x0084;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t SysKeyDown = 0x0104;
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t SysChar = 0x0106;
constexpr uint32_t Timer = 0x0113;
constexpr uint32_t InitMenuPopup = 0x0117;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MouseWheel = 0x020A;
constexpr uint32_t XButtonDown = 0x020B;
constexpr uint32_t XButtonUp = 0x020C;
constexpr uint32_t CaptureChanged = 0x0215;
constexpr uint32_t MouseHover = 0x02A1;
constexpr uint32_t MouseLeave = 0x02A3;
constexpr uint32_t User = 0x0400;

constexpr bool IsKeyboard(uint32_t m) { return m >= KeyDown && m <= SysChar; }
constexpr bool IsMouse(uint32_t m) { return m >= MouseMove && m <= XButtonUp; }
}  // namespace msg

// Size message: first parameter.
namespace size_kind {
constexpr uintptr_t Restored = 0;
constexpr uintptr_t Minimised = 1;
constexpr uintptr_t Maximised = 2;
}  // namespace size_kind

// Mouse messages: the key-state flags in the first parameter.
namespace mouse_flag {
constexpr uint32_t LButton = 0x0001;
constexpr uint32_t RButton = 0x0002;
constexpr uint32_t Shift = 0x0004;
constexpr uint32_t Control = 0x0008;
constexpr uint32_t MButton = 0x0010;
constexpr uint32_t XButton1 = 0x0020;
constexpr uint32_t XButton2 = 0x0040;
}  // namespace mouse_flag

// Extra-button messages name their button in the high word of the first parameter.
constexpr uint32_t kXButton1 = 1;
constexpr uint32_t kXButton2 = 2;
// One notch of the wheel.
constexpr int kWheelDelta = 120;

// Hit-test answers (NcHitTest, and the low word of SetCursor's second parameter).
namespace hit {
constexpr intptr_t Nowhere = 0;
constexpr intptr_t Client = 1;
constexpr intptr_t Caption = 2;
constexpr intptr_t SysMenu = 3;
constexpr intptr_t SizeBox = 4;
constexpr intptr_t MinButton = 8;
constexpr intptr_t MaxButton = 9;
constexpr intptr_t Left = 10;
constexpr intptr_t Right = 11;
constexpr intptr_t Top = 12;
constexpr intptr_t TopLeft = 13;
constexpr intptr_t TopRight = 14;
constexpr intptr_t Bottom = 15;
constexpr intptr_t BottomLeft = 16;
constexpr intptr_t BottomRight = 17;
constexpr intptr_t Border = 18;
}  // namespace hit

// Answers to MouseActivate.
namespace mouse_activate {
constexpr intptr_t Activate = 1;
constexpr intptr_t ActivateAndEat = 2;
constexpr intptr_t NoActivate = 3;
constexpr intptr_t NoActivateAndEat = 4;
}  // namespace mouse_activate

// Key messages' second parameter: repeat count (bits 0-15), scan code (16-23),
// extended key (24), Alt held (29), key was down before (30), key is being released (31).
namespace key_bits {
constexpr intptr_t Extended = intptr_t(1) << 24;
constexpr intptr_t AltContext = intptr_t(1) << 29;
constexpr intptr_t PreviouslyDown = intptr_t(1) << 30;
constexpr intptr_t Released = intptr_t(1) << 31;
}  // namespace key_bits

constexpr intptr_t MakeKeyParam(int repeat, int scanCode, bool extended, bool alt, bool previouslyDown,
                                bool released) {
  return intptr_t(uint32_t(repeat & 0xFFFF) | (uint32_t(scanCode & 0xFF) << 16) | (extended ? 1u << 24 : 0u) |
                  (alt ? 1u << 29 : 0u) | (previouslyDown ? 1u << 30 : 0u) | (released ? 1u << 31 : 0u));
}

// Two signed 16-bit values packed into one parameter (positions, sizes).
constexpr intptr_t MakeParam(int low, int high) {
  return intptr_t(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}
constexpr int LowWord(uintptr_t v) { return int(uint16_t(v & 0xFFFF)); }
constexpr int HighWord(uintptr_t v) { return int(uint16_t((v >> 16) & 0xFFFF)); }
constexpr int SignedLowWord(uintptr_t v) { return int(int16_t(uint16_t(v & 0xFFFF))); }
constexpr int SignedHighWord(uintptr_t v) { return int(int16_t(uint16_t((v >> 16) & 0xFFFF))); }

// The record that WindowPosChanging and WindowPosChanged point to in their second
// parameter. A procedure may change the size or position of a WindowPosChanging request.
struct WindowPos {
  uintptr_t window = 0;
  uintptr_t insertAfter = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  uint32_t flags = 0;  // swp:: flags
};

// Where a minimised top-level window is parked; anything beyond -10000 counts as minimised.
constexpr int kMinimisedPosition = -32000;

}  // namespace platform
