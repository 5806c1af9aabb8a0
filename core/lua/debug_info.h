// What error messages need from running code: the current line of a call and the name a value
// had in the source ("global `f'", "local `x'", "field `y'", "method `m'").
#pragma once

#include "core/lua/state.h"

namespace lua {

inline bool is_lua_call(const CallInfo* ci) { return (ci->flags & CALL_LUA) != 0; }
inline LuaClosure* lua_func_of(const CallInfo* ci) { return reinterpret_cast<LuaClosure*>(ci->func->v.gc); }

// Index of the instruction running in `ci` (script calls only), or -1.
int current_pc(const CallInfo* ci);
int current_line(const CallInfo* ci);

// How register `reg` of a script call got its value: "local", "global", "field" or "method",
// with the name written to *name; null when that cannot be told.
const char* register_name(const CallInfo* ci, int reg, const char** name);

// A string key of the thread's globals table whose value is `f` (raw equality), or null. The
// last resort for naming a function in messages, when the call that made it gives no name.
const char* global_name_of(lua_State* L, const Value* f);

// Raises "attempt to <op> <kind> `<name>' (a <type> value)" or "attempt to <op> a <type> value".
[[noreturn]] void type_error(lua_State* L, const Value* o, const char* op);
[[noreturn]] void concat_error(lua_State* L, const Value* p1, const Value* p2, bool wide = false);
[[noreturn]] void arith_error(lua_State* L, const Value* p1, const Value* p2);
[[noreturn]] void order_error(lua_State* L, const Value* p1, const Value* p2);

// Checks that a loaded prototype's code cannot reach outside its registers, constants,
// upvalues, nested prototypes or code. Answers false for bad code.
bool verify_code(const Proto* p);

}  // namespace lua
