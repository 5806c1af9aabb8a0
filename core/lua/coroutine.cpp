// Resuming and yielding. A thread runs between lua_resume and the next yield with the resume's
// native frame below it; a yield unwinds the interpreter loop back to that resume, leaving the
// yielding native call's record in place, and the next resume completes that call with the
// values it brings.
#include "core/lua/call.h"
#include "core/lua/debug_info.h"
#include "core/lua/errors.h"
#include "core/lua/vm.h"

using namespace lua;

namespace {

int resume_error(lua_State* L, const char* message) {
  L->top = L->ci->base;
  stack_check(L, 1);
  set_string(L->top, new_string(L, message));
  L->top++;
  return LUA_ERRRUN;
}

void run_resume(lua_State* L, void* ud) {
  int nargs = *static_cast<int*>(ud);
  NativeDepth depth(L);
  L->yield_boundary = L->native_calls;
  if (!L->is_yielded) {
    Value* func = L->top - (nargs + 1);
    if (precall(L, func, LUA_MULTRET)) {
      L->ci->flags |= CALL_FRESH;
      execute(L);
    }
    return;
  }
  // Complete the native call that yielded, with the resume's values as its results.
  L->is_yielded = false;
  CallInfo* ci = L->ci;
  ci->flags &= static_cast<uint8_t>(~CALL_YIELDED);
  int wanted = ci->nresults;
  poscall(L, L->top - nargs);
  if (is_lua_call(L->ci)) {
    if (wanted >= 0) L->top = L->ci->top;
    execute(L);
  }
}

}  // namespace

int lua_resume(lua_State* L, int nargs) {
  if (L->status != 0) return resume_error(L, "cannot resume dead coroutine");
  if (!L->is_yielded) {
    if (L->ci != L->base_ci) return resume_error(L, "cannot resume non-suspended coroutine");
    if (nargs >= L->top - L->base) return resume_error(L, "cannot resume dead coroutine");
  }
  int saved_boundary = L->yield_boundary;
  ptrdiff_t errfunc = L->errfunc;
  L->errfunc = 0;
  int status = protected_call(L, run_resume, &nargs, save_stack(L, L->base_ci->base), 0);
  L->errfunc = errfunc;
  L->yield_boundary = saved_boundary;
  if (status != 0) {
    // The coroutine is dead; its error value is the only thing left on its stack.
    L->status = static_cast<uint8_t>(status);
    L->is_yielded = false;
    L->ci = L->base_ci;
    L->base = L->ci->base;
  }
  return status;
}

int lua_yield(lua_State* L, int nresults) {
  if (L->yield_boundary < 0 || L->native_calls != L->yield_boundary) {
    run_error(L, "attempt to yield across metamethod/C-call boundary");
  }
  L->ci->flags |= CALL_YIELDED;
  L->base = L->top - nresults;  // the resumer sees exactly the yielded values
  L->is_yielded = true;
  return -1;
}

int lua_isyielded(lua_State* L) { return L->is_yielded ? 1 : 0; }

int lua_canyield(lua_State* L) { return L->yield_boundary >= 0 && L->native_calls == L->yield_boundary; }
