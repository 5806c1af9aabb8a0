// Script errors travel as C++ exceptions, so destructors of native frames run on the way out.
// The error value itself is on the raising thread's stack top when the exception is thrown;
// the protected boundary that catches it (lua_pcall, lua_resume, lua_load) moves it into place.
#pragma once

#include <cstdarg>

#include "core/lua/value.h"

namespace lua {

struct LuaError {
  int status;  // LUA_ERRRUN, LUA_ERRSYNTAX, LUA_ERRMEM or LUA_ERRERR
};

// Throws with the value on the stack top as the error value (no handler is called). Outside
// every protected call the state's panic function (lua_atpanic) is called first.
[[noreturn]] void throw_status(lua_State* L, int status);
// Raises the value on the stack top as a run-time error: the running lua_pcall's message
// handler, if any, is called with it first.
[[noreturn]] void throw_error(lua_State* L);
// Raises a run-time error with a formatted message (push_fstring's format) prefixed by the
// position "chunk:line:" of the running script function, if one is running.
[[noreturn]] void run_error(lua_State* L, const char* fmt, ...);
// Raises the memory error ("not enough memory").
[[noreturn]] void memory_error(lua_State* L);

// Pushes a string built from a small format: %s (text), %d (int), %f (lua_Number, as "%.14g"),
// %c (char as int), %p (pointer), %% (percent). Answers the pushed text.
const char* push_vfstring(lua_State* L, const char* fmt, va_list args);
const char* push_fstring(lua_State* L, const char* fmt, ...);

}  // namespace lua
