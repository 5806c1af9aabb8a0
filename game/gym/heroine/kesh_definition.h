#pragma once
// The heroine's definition: one sub-table of the global script table "Kesh", named by the
// level. Every key is a number, 0 when missing.

#include "core/base/str.h"

struct lua_State;

struct TKeshDefinition {
  float speed = 0;  // pixels per second
  float speedUpgrade1 = 0;
  float speedUpgrade2 = 0;
  int upgradeCost1 = 0;
  int upgradeCost2 = 0;
  int upgradeCost3 = 0;
};

// False, with a log line and the defaults, when the table or the entry is missing.
bool ReadKeshDefinition(lua_State* L, const str& name, TKeshDefinition* out);
// The same from the installed window manager's script state.
bool ReadKeshDefinition(const str& name, TKeshDefinition* out);
