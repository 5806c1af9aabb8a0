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

// Globals read and written raw, past any metamethods of the globals table: a script may give
// its globals a strict mode that raises on unknown names, and the engine's own bookkeeping
// must not become an error outside every protected call. Neither calls anything, so both
// work on a coroutine suspended in a yield. SetRawGlobal pops the value on top.
void GetRawGlobal(lua_State* L, const char* name);
void SetRawGlobal(lua_State* L, const char* name);

// Calls the function below the `nargs` arguments on top with "_ALERT" as error handler, so
// a failure is logged; the handler is removed again afterwards. Answers lua_pcall's status.
int CallWithAlert(lua_State* L, int nargs, int nresults);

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

// With a script error on top of the stack: raises it again when a script call is running
// on the state (a protected call above will catch it); at the base level, or while the
// state is suspended in a yield, nothing would, so it is logged as "Lua error: %s" and
// popped, and the answer is false.
bool LuaRaiseOrReport(lua_State* L);

// Runs `body(L)` on a native frame of its own, under protection. A script error inside it
// (a failing metamethod, a memory error) is raised again from the caller's frame, with the
// caller's stack at the height it had and the error value on top, so the protected call
// above sees the message intact; where no call could catch it, it is logged instead and
// the answer is false. Without an error the caller's stack is unchanged and the answer true.
template <class Body>
bool LuaCallProtected(lua_State* L, Body& body) {
  struct Trampoline {
    static int Run(lua_State* state) {
      Body* target = static_cast<Body*>(lua_touserdata(state, 1));
      lua_settop(state, 0);
      (*target)(state);
      return 0;
    }
  };
  return lua_cpcall(L, &Trampoline::Run, &body) == 0 || LuaRaiseOrReport(L);
}
