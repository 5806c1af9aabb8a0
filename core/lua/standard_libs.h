// Openers of the string, table and math libraries. Each opener makes its library table a global
// (string, table, math), leaves it on the stack and answers 1.
#pragma once

#include "core/lua/lua.h"

#ifndef LUA_STRLIBNAME
#define LUA_STRLIBNAME "string"
#endif
#ifndef LUA_TABLIBNAME
#define LUA_TABLIBNAME "table"
#endif
#ifndef LUA_MATHLIBNAME
#define LUA_MATHLIBNAME "math"
#endif

// Also makes `string` the per-type table of strings, so every string indexes it.
int luaopen_string(lua_State* L);
int luaopen_table(lua_State* L);
// Also sets the global `__pow` to math.pow, which `^` calls for operands that are not both
// numbers (strings that convert, for instance).
int luaopen_math(lua_State* L);
