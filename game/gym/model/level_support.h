#pragma once
// Small services the level's files share: the window script's state, the string table and
// the game-state store.

#include "core/base/str.h"

struct lua_State;

namespace level_support {

// The installed window manager's script state, or null.
lua_State* ScriptState();
// The string-table text of the label ("#####" style fallback of the table when missing).
str Text(const str& label);
// The same with the text's "%1%" and "%2%" filled in.
str Text(const str& label, const str& first, const str& second);
void SetStateInt(const char* key, int value);
void SetState(const char* key, const char* value);
str GetState(const char* key);
// One more of a play statistic of the game-state store (its key, without the "++" that
// counts it up).
void CountUp(const char* key);

// What a day saw beyond the level's record, counted for the lost day's card: a shower
// breaking down, and a towel a customer needed that never came (asked for, or for her sweat,
// until she walked out or her workout ended).
constexpr const char* kShowerBreakdowns = "ShowerBreakdowns";
constexpr const char* kTowelsMissed = "TowelsMissed";

}  // namespace level_support
