// Debug hooks: the host's function called on calls, returns, new lines and instruction counts.
#pragma once

#include "core/lua/state.h"

namespace lua {

// Calls the thread's hook for `event` (LUA_HOOK*) unless none is set or a hook is running.
// `line` is the current line for line events, else -1. Keeps the stack top as it was.
void call_hook(lua_State* L, int event, int line);

// The count and line events before the instruction at `pc` of the running script call runs.
void trace_execution(lua_State* L, const Instruction* pc);

}  // namespace lua
