// Openers of the standard libraries.
#pragma once

#include "core/lua/lua.h"

#define LUA_COLIBNAME "coroutine"

// The base library (print, type, pairs, pcall, ...) with the table `coroutine`. Also stores
// the per-type tables in the registry under "_boolean", "_number" and so on.
int luaopen_base(lua_State* L);
