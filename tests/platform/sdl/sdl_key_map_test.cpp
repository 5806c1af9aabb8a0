#include "platform/sdl/sdl_key_map.h"

#include <gtest/gtest.h>

#include "platform/api/virtual_keys.h"

namespace {

using namespace platform;

TEST(SdlKeyMapTest, MapsKeysToVirtualKeysAndTheExtendedFlag) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    int virtualKey;
    bool extended;
  };
  const Case cases[] = {
      {SDL_SCANCODE_A, SDLK_a, 'A', false},
      {SDL_SCANCODE_Q, SDLK_a, 'A', false},  // a French keyboard: the key that types "a"
      {SDL_SCANCODE_Z, SDLK_UNKNOWN, 'Z', false},
      {SDL_SCANCODE_1, SDLK_1, '1', false},
      {SDL_SCANCODE_0, SDLK_0, '0', false},
      {SDL_SCANCODE_F1, SDLK_F1, vk::F1, false},
      {SDL_SCANCODE_F12, SDLK_F12, vk::Function(12), false},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, vk::Enter, false},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, vk::Enter, true},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, vk::Backspace, false},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, vk::Escape, false},
      {SDL_SCANCODE_UP, SDLK_UP, vk::Up, true},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, vk::Insert, true},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, vk::Delete, true},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, vk::PageDown, true},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, vk::Numpad0 + 7, false},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, vk::Numpad0, false},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, vk::Divide, true},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, vk::Add, false},
      {SDL_SCANCODE_EQUALS, SDLK_EQUALS, vk::Equals, false},
      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, vk::Apostrophe, false},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, vk::Shift, false},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, vk::Control, true},
      {SDL_SCANCODE_RALT, SDLK_RALT, vk::Alt, true},
      {SDL_SCANCODE_LALT, SDLK_LALT, vk::Alt, false},
      {SDL_SCANCODE_MUTE, SDLK_MUTE, 0, false},
  };
  for (const Case& c : cases) {
    const MappedKey got = MapSdlKey(c.scancode, c.keycode);
    EXPECT_EQ(got.virtualKey, c.virtualKey) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(got.extended, c.extended) << SDL_GetScancodeName(c.scancode);
  }
}

}  // namespace
