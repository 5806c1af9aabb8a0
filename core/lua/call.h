// The value stack, call records, calls and protected runs. Script-to-script calls do not nest
// on the native stack: precall pushes a call record and the interpreter loop continues in it.
#pragma once

#include <cstddef>

#include "core/lua/state.h"

namespace lua {

void stack_grow(lua_State* L, int n);
// Makes sure `n` more slots are free above the top.
inline void stack_check(lua_State* L, int n) {
  if (L->stack_last - L->top <= n) stack_grow(L, n);
}
inline ptrdiff_t save_stack(lua_State* L, const Value* p) { return p - L->stack; }
inline Value* restore_stack(lua_State* L, ptrdiff_t n) { return L->stack + n; }

// Pushes a copy of `v` (room must have been checked).
inline void push(lua_State* L, const Value* v) { *L->top++ = *v; }

// Starts a call of the value at `func` with the arguments above it up to the top. For a script
// function pushes its call record and answers true: the caller must run it (the interpreter
// loop). For a native function (or a __call handler that is one) runs it, leaves its results
// at `func` and answers false. `nresults` is the wanted count or LUA_MULTRET.
bool precall(lua_State* L, Value* func, int nresults);
// Ends the running call: its results, from `first` to the top, move to its function slot,
// adjusted to the wanted count; the caller's record becomes the running one.
inline void poscall(lua_State* L, Value* first) {
  CallInfo* ci = L->ci;
  Value* res = ci->func;
  int wanted = ci->nresults;
  L->ci = ci - 1;
  L->base = L->ci->base;
  if (wanted == LUA_MULTRET) {
    while (first < L->top) *res++ = *first++;
    L->top = res;
    return;
  }
  int i = 0;
  for (; i < wanted && first < L->top; i++) *res++ = *first++;
  for (; i < wanted; i++) set_nil(res++);
  L->top = res;
}
// A complete call from native code (metamethods, lua_call): one native boundary deeper.
void call(lua_State* L, Value* func, int nresults);

// Runs f(L, ud) catching script errors: answers 0 or the error status, in which case the
// stack is cut back to `old_top` with the error value pushed and the call records restored.
using ProtectedFn = void (*)(lua_State* L, void* ud);
int protected_call(lua_State* L, ProtectedFn f, void* ud, ptrdiff_t old_top, ptrdiff_t errfunc);

// Sets the error object for `status` at `where` (the message on the top, or a fixed text).
void set_error_object(lua_State* L, int status, Value* where);

// Turns a non-function value at `func` into a call of its __call handler (inserted below it).
Value* try_call_metamethod(lua_State* L, Value* func);

// Counts nested native boundaries: raises "C stack overflow" past the limit.
struct NativeDepth {
  explicit NativeDepth(lua_State* L);
  ~NativeDepth();
  NativeDepth(const NativeDepth&) = delete;
  NativeDepth& operator=(const NativeDepth&) = delete;
  lua_State* L;
};

}  // namespace lua
