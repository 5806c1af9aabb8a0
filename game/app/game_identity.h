#pragma once
// The game's identity in the engine's settings store, written by the program's entry
// before the engine starts: its name, hiscore handle, the six game-mode names, UTF-8 typing
// (the window hands typed text over as Unicode characters) and the key that enciphers the
// player's saved files.

// Stored files were enciphered with this key, so it must never change; a settings file
// that names another key takes precedence.
constexpr const char* kDefaultEncryptionKey = "Vb3KpQ7nXe0A";

void SetGameIdentity();
