// Moving text between the engine and a script state's stack, and keeping that stack tidy.
//
// Every operation of the value handles notes the stack height on entry and sets it back on
// the way out, so its caller sees the stack as it left it. TLuaStackGuard does that for a
// scope. While a script error passes through the scope the guard leaves the stack alone:
// the error value sits on top of a frame that may not be the guard's, and the protected
// call that catches the error cuts the stack back to its own height anyway.
#pragma once

#include "core/base/str.h"
#include "core/lua/lua.h"

// The text of the value at a stack index; empty when it is neither a string nor a number.
str GetLuaString(lua_State* L, int index);

// Pushes the characters of the string.
void PushLuaString(lua_State* L, const str& text);

// Sets the stack back to a height noted earlier with lua_gettop.
void LuaStackRestore(lua_State* L, int height);

class TLuaStackGuard {
 public:
  explicit TLuaStackGuard(lua_State* L);
  ~TLuaStackGuard();
  TLuaStackGuard(const TLuaStackGuard&) = delete;
  TLuaStackGuard& operator=(const TLuaStackGuard&) = delete;

  int Height() const { return height_; }

 private:
  lua_State* L_;
  int height_;
  int exceptionsOnEntry_;
};

// Runs `body(L)` on a native frame of its own, under protection. A script error inside it
// (a failing metamethod, a memory error) is raised again from the caller's frame, with the
// caller's stack at the height it had and the error value on top, so the protected call
// above sees the message intact. Without an error the caller's stack is unchanged.
template <class Body>
void LuaCallProtected(lua_State* L, Body& body) {
  struct Trampoline {
    static int Run(lua_State* state) {
      Body* target = static_cast<Body*>(lua_touserdata(state, 1));
      lua_settop(state, 0);
      (*target)(state);
      return 0;
    }
  };
  if (lua_cpcall(L, &Trampoline::Run, &body) != 0) lua_error(L);
}
