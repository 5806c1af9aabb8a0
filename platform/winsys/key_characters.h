// The characters a key press types, for the translation of key messages into character
// messages. Printable characters follow a US keyboard; a back end with a text input of
// its own (which knows the user's layout) asks only for the control characters.
#pragma once

#include <string>

namespace platform {

struct KeyModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool capsLock = false;
};

enum class KeyText {
  ControlOnly,  // Backspace 8, Tab 9, Enter 13, Escape 27, and Ctrl with a letter (1 to 26)
  All,          // also the printable characters of a US keyboard
};

std::u32string KeyCharacters(int virtualKey, const KeyModifiers& modifiers, KeyText which);

}  // namespace platform
