#pragma once
// TEvent: the record in which input and window-state changes travel from the event pump
// through the game's loop to the window manager and the windows. The numbers below are
// shared by every producer and consumer.

#include <cstdint>

struct TEvent {
  int32_t type = 0;       // TEventType
  int32_t data = 0;       // key code, character, button code or state, by type
  int32_t x = 0;          // pointer position in game coordinates
  int32_t y = 0;
  int32_t modifiers = 0;  // TEventModifier bits
};

enum TEventType : int32_t {
  kEventIdle = 1,              // no message was waiting
  kEventNothing = 2,           // a message was consumed without an event, or a restore ran
  kEventCloseRequest = 3,      // the user asked to close the window
  kEventQuit = 4,
  kEventLeftDown = 5,
  kEventOtherButton = 6,       // data: TEventButton
  kEventLeftUp = 7,
  kEventMouseMove = 8,
  kEventMouseLeave = 9,        // left the window, or the capture went elsewhere
  kEventMouseHover = 10,
  kEventKeyDown = 11,          // data: key code
  kEventKeyUp = 12,            // data: key code
  kEventChar = 13,             // data: character code (text without UTF-8)
  kEventUnicodeChar = 14,      // data: Unicode code point (UTF-8 mode)
  kEventRedraw = 15,
  kEventSurfacesRecreated = 17,  // render targets must be rebuilt
  kEventActivation = 18,       // data: 1 active, 0 inactive
  kEventFullScreenToggle = 19, // data: the full-screen state afterwards
};

// Button codes: the data of kEventOtherButton.
enum TEventButton : int32_t {
  kButtonRightUp = 0,
  kButtonRightDown = 1,
  kButtonMiddleUp = 2,
  kButtonMiddleDown = 3,
  kButtonExtra1Down = 4,
  kButtonExtra2Down = 5,
  kButtonWheelAway = 6,    // positive wheel delta
  kButtonWheelToward = 7,  // zero or negative wheel delta
};

enum TEventModifier : int32_t {
  kModShift = 1 << 0,
  kModCtrl = 1 << 1,
  kModAlt = 1 << 2,
  kModExtended = 1 << 3,
};

// Key codes that differ from the window layer's virtual keys. They sit at 0xFF80 and
// above so they never collide with a character code.
enum TKeyCode : int32_t {
  kKeyUp = 0xFF80,
  kKeyDown = 0xFF81,
  kKeyLeft = 0xFF82,
  kKeyRight = 0xFF83,
  kKeyInsert = 0xFF84,
  kKeyPageUp = 0xFF85,
  kKeyPageDown = 0xFF86,
  kKeyDelete = 0xFFFF,
};

// The key code of a virtual key (platform/api/virtual_keys.h): the arrows, Insert, Page
// Up and Down and Delete move to the codes above, the keypad and the US punctuation keys
// give the characters printed on them (the equals key gives "+"), everything else passes
// unchanged. The result is 16 bits.
int32_t KeyCodeFromVirtualKey(int virtualKey);

// A pointer coordinate taken from the low 16 bits of a message word, sign-extended.
inline int32_t SignExtend16(uint32_t word) { return static_cast<int16_t>(static_cast<uint16_t>(word)); }
