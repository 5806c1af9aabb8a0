// SDL keys to the window layer's virtual-key codes, with the extended-key flag of the
// keys in the navigation cluster, the right-hand modifiers and parts of the keypad.
#pragma once

#include <SDL2/SDL_keyboard.h>

namespace platform {

struct MappedKey {
  int virtualKey = 0;  // 0: a key the layer does not know
  bool extended = false;
};

// Letters follow the layout (the key that types "a" is A); everything else is taken by
// its place on the keyboard.
MappedKey MapSdlKey(SDL_Scancode scancode, SDL_Keycode keycode);

}  // namespace platform
