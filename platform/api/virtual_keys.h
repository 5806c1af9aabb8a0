// Virtual-key codes of the window layer's key messages. Letters are their upper-case
// character codes and digits their digit codes; the rest keep the classic desktop
// numbering, which the engine's key-code table translates for the game.
#pragma once

namespace platform::vk {

constexpr int Backspace = 0x08;
constexpr int Tab = 0x09;
constexpr int Clear = 0x0C;
constexpr int Enter = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Alt = 0x12;
constexpr int Pause = 0x13;
constexpr int CapsLock = 0x14;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int PageUp = 0x21;
constexpr int PageDown = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int PrintScreen = 0x2C;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int Digit0 = 0x30;  // to Digit0 + 9
constexpr int LetterA = 0x41;  // to LetterA + 25
constexpr int LeftSuper = 0x5B;
constexpr int RightSuper = 0x5C;
constexpr int Menu = 0x5D;
constexpr int Numpad0 = 0x60;  // to Numpad0 + 9
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Separator = 0x6C;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
constexpr int F1 = 0x70;  // to F1 + 23
constexpr int F10 = 0x79;
constexpr int NumLock = 0x90;
constexpr int ScrollLock = 0x91;
constexpr int LeftShift = 0xA0;
constexpr int RightShift = 0xA1;
constexpr int LeftControl = 0xA2;
constexpr int RightControl = 0xA3;
constexpr int LeftAlt = 0xA4;
constexpr int RightAlt = 0xA5;
// Punctuation keys, named by their unshifted character on a US keyboard.
constexpr int Semicolon = 0xBA;
constexpr int Equals = 0xBB;
constexpr int Comma = 0xBC;
constexpr int Minus = 0xBD;
constexpr int Period = 0xBE;
constexpr int Slash = 0xBF;
constexpr int Grave = 0xC0;
constexpr int LeftBracket = 0xDB;
constexpr int Backslash = 0xDC;
constexpr int RightBracket = 0xDD;
constexpr int Apostrophe = 0xDE;

// Mouse buttons share the key-state table.
constexpr int LButton = 0x01;
constexpr int RButton = 0x02;
constexpr int MButton = 0x04;
constexpr int XButton1 = 0x05;
constexpr int XButton2 = 0x06;

constexpr int Letter(char upper) { return LetterA + (upper - 'A'); }
constexpr int Digit(int d) { return Digit0 + d; }
constexpr int Function(int n) { return F1 + (n - 1); }

}  // namespace platform::vk
