// What an edited or damaged players file may hold where the game stores a number.
#pragma once

#include <string>
#include <vector>

#include "core/io/prefs.h"
#include "game/profile/game_profile.h"

namespace game_test {

// The ends of int's range and past them, numbers just outside what a key can mean (a day 11,
// a day 0, -1), one far outside, 64 KiB of digits, and texts that are no number at all. The
// first one overflowed the day after the furthest won, so a program that does so stops at once.
inline std::vector<std::string> HostileNumberTexts() {
  return {"2147483647", "-2147483648", "-1", "0", "11", "3000000", "99999999999", "-99999999999",
          std::string(64 << 10, '9'), "abc", "nan", "-nan", "1e9", ""};
}

// Stores the text under the key for the current player (the shared record when asked, or when
// there is no player), as the file would hold it, and saves the file.
inline void StoreText(TGameProfile& profile, const std::string& key, const std::string& text, bool shared = false) {
  profile.Prefs().SetString(str(key.c_str()), str(text.c_str()), shared ? -1 : profile.GetCurrentUserIndex(), true);
}

}  // namespace game_test
