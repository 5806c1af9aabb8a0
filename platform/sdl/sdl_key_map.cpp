#include "platform/sdl/sdl_key_map.h"

#include "platform/api/virtual_keys.h"

namespace platform {

namespace {

struct ScancodeKey {
  SDL_Scancode scancode;
  int virtualKey;
  bool extended;
};

constexpr int kOem102 = 0xE2;  // the extra key beside left Shift on ISO keyboards

constexpr ScancodeKey kKeys[] = {
    {SDL_SCANCODE_RETURN, vk::Enter, false},
    {SDL_SCANCODE_ESCAPE, vk::Escape, false},
    {SDL_SCANCODE_BACKSPACE, vk::Backspace, false},
    {SDL_SCANCODE_TAB, vk::Tab, false},
    {SDL_SCANCODE_SPACE, vk::Space, false},
    {SDL_SCANCODE_MINUS, vk::Minus, false},
    {SDL_SCANCODE_EQUALS, vk::Equals, false},
    {SDL_SCANCODE_LEFTBRACKET, vk::LeftBracket, false},
    {SDL_SCANCODE_RIGHTBRACKET, vk::RightBracket, false},
    {SDL_SCANCODE_BACKSLASH, vk::Backslash, false},
    {SDL_SCANCODE_NONUSHASH, vk::Backslash, false},
    {SDL_SCANCODE_SEMICOLON, vk::Semicolon, false},
    {SDL_SCANCODE_APOSTROPHE, vk::Apostrophe, false},
    {SDL_SCANCODE_GRAVE, vk::Grave, false},
    {SDL_SCANCODE_COMMA, vk::Comma, false},
    {SDL_SCANCODE_PERIOD, vk::Period, false},
    {SDL_SCANCODE_SLASH, vk::Slash, false},
    {SDL_SCANCODE_NONUSBACKSLASH, kOem102, false},
    {SDL_SCANCODE_CAPSLOCK, vk::CapsLock, false},
    {SDL_SCANCODE_PRINTSCREEN, vk::PrintScreen, true},
    {SDL_SCANCODE_SCROLLLOCK, vk::ScrollLock, false},
    {SDL_SCANCODE_PAUSE, vk::Pause, false},
    {SDL_SCANCODE_INSERT, vk::Insert, true},
    {SDL_SCANCODE_HOME, vk::Home, true},
    {SDL_SCANCODE_PAGEUP, vk::PageUp, true},
    {SDL_SCANCODE_DELETE, vk::Delete, true},
    {SDL_SCANCODE_END, vk::End, true},
    {SDL_SCANCODE_PAGEDOWN, vk::PageDown, true},
    {SDL_SCANCODE_RIGHT, vk::Right, true},
    {SDL_SCANCODE_LEFT, vk::Left, true},
    {SDL_SCANCODE_DOWN, vk::Down, true},
    {SDL_SCANCODE_UP, vk::Up, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock, true},
    {SDL_SCANCODE_KP_DIVIDE, vk::Divide, true},
    {SDL_SCANCODE_KP_MULTIPLY, vk::Multiply, false},
    {SDL_SCANCODE_KP_MINUS, vk::Subtract, false},
    {SDL_SCANCODE_KP_PLUS, vk::Add, false},
    {SDL_SCANCODE_KP_ENTER, vk::Enter, true},
    {SDL_SCANCODE_KP_PERIOD, vk::Decimal, false},
    {SDL_SCANCODE_KP_0, vk::Numpad0, false},
    {SDL_SCANCODE_APPLICATION, vk::Menu, true},
    {SDL_SCANCODE_LCTRL, vk::Control, false},
    {SDL_SCANCODE_RCTRL, vk::Control, true},
    {SDL_SCANCODE_LSHIFT, vk::Shift, false},
    {SDL_SCANCODE_RSHIFT, vk::Shift, false},
    {SDL_SCANCODE_LALT, vk::Alt, false},
    {SDL_SCANCODE_RALT, vk::Alt, true},
    {SDL_SCANCODE_LGUI, vk::LeftSuper, true},
    {SDL_SCANCODE_RGUI, vk::RightSuper, true},
};

}  // namespace

MappedKey MapSdlKey(SDL_Scancode scancode, SDL_Keycode keycode) {
  if (keycode >= SDLK_a && keycode <= SDLK_z) return {vk::Letter(static_cast<char>('A' + (keycode - SDLK_a))), false};
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return {vk::Letter(static_cast<char>('A' + (scancode - SDL_SCANCODE_A))), false};
  }
  // The digit row runs 1 to 9, then 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return {vk::Digit(scancode - SDL_SCANCODE_1 + 1), false};
  if (scancode == SDL_SCANCODE_0) return {vk::Digit(0), false};
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return {vk::Numpad0 + (scancode - SDL_SCANCODE_KP_1 + 1), false};
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return {vk::Function(scancode - SDL_SCANCODE_F1 + 1), false};
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
    return {vk::Function(scancode - SDL_SCANCODE_F13 + 13), false};
  }
  for (const ScancodeKey& k : kKeys) {
    if (k.scancode == scancode) return {k.virtualKey, k.extended};
  }
  return {};
}

}  // namespace platform
