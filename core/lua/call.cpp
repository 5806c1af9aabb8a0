#include "core/lua/call.h"

#include <new>

#include "core/lua/debug_info.h"
#include "core/lua/errors.h"
#include "core/lua/gc.h"
#include "core/lua/hooks.h"
#include "core/lua/meta.h"
#include "core/lua/vm.h"

namespace lua {

namespace {

// Slots and call records granted beyond the limits so that the overflow error can be handled.
constexpr int ERROR_ROOM = 200;

void realloc_stack(lua_State* L, int new_size) {
  Value* old = L->stack;
  int old_size = L->stack_size;
  Value* stack = mem_new_array<Value>(L, static_cast<size_t>(new_size));
  int kept = old_size < new_size ? old_size : new_size;
  for (int i = 0; i < kept; i++) stack[i] = old[i];
  for (int i = kept; i < new_size; i++) set_nil(&stack[i]);
  auto move = [&](Value* p) { return stack + (p - old); };
  L->top = move(L->top);
  L->base = move(L->base);
  for (CallInfo* ci = L->base_ci; ci <= L->ci; ci++) {
    ci->func = move(ci->func);
    ci->base = move(ci->base);
    ci->top = move(ci->top);
  }
  for (UpVal* u = L->open_upvals; u != nullptr; u = u->open_next) u->v = move(u->v);
  mem_free_array(L, old, static_cast<size_t>(old_size));
  L->stack = stack;
  L->stack_size = new_size;
  L->stack_last = stack + (new_size - EXTRA_STACK) - 1;
}

void resize_call_infos(lua_State* L, int new_size) {
  ptrdiff_t in_use = L->ci - L->base_ci;
  mem_resize_array(L, L->base_ci, L->size_ci, new_size);
  L->size_ci = new_size;
  L->ci = L->base_ci + in_use;
  L->end_ci = L->base_ci + new_size - 1;
}

CallInfo* next_call_info(lua_State* L) {
  if (L->ci == L->end_ci) {
    // Reaching the limit raises the error and grants the room above it, where the error's
    // handler runs; running out of that room too is an error in error handling. A protected
    // call that catches the error takes the room back (see protected_call).
    if (L->size_ci >= MAX_CALLS + ERROR_ROOM) throw_status(L, LUA_ERRERR);
    if (L->size_ci >= MAX_CALLS) {
      resize_call_infos(L, MAX_CALLS + ERROR_ROOM);
      run_error(L, "stack overflow");
    }
    int new_size = L->size_ci * 2;
    resize_call_infos(L, new_size > MAX_CALLS ? MAX_CALLS : new_size);
  }
  return ++L->ci;
}

// After an overflow error was caught, the room granted for its handler is taken back, so the
// next overflow is reported as such again.
void restore_limits(lua_State* L) {
  if (L->size_ci > MAX_CALLS && L->ci - L->base_ci + 1 < MAX_CALLS) resize_call_infos(L, MAX_CALLS);
  if (L->stack_size > MAX_STACK_SLOTS && L->top - L->stack + EXTRA_STACK + 1 < MAX_STACK_SLOTS) {
    realloc_stack(L, MAX_STACK_SLOTS);
  }
}

// Collects the extra arguments of a vararg call into the table `arg` (with its field `n`),
// which becomes the register right after the fixed parameters.
void adjust_varargs(lua_State* L, int num_params, Value* base) {
  int actual = static_cast<int>(L->top - base);
  if (actual < num_params) {
    for (; actual < num_params; actual++) set_nil(L->top++);
  }
  int extra = actual - num_params;
  Table* arg = table_new(L, extra, 1);
  Value* first = L->top - extra;
  for (int i = 0; i < extra; i++) *table_set_int(L, arg, i + 1) = first[i];
  set_number(table_set_str(L, arg, new_string(L, "n")), extra);
  L->top = first;
  set_object(L->top++, arg);
}

}  // namespace

void stack_grow(lua_State* L, int n) {
  int in_use = static_cast<int>(L->top - L->stack);
  int needed = in_use + n + EXTRA_STACK + 1;
  if (needed > MAX_STACK_SLOTS) {
    if (L->stack_size >= MAX_STACK_SLOTS + ERROR_ROOM || needed > MAX_STACK_SLOTS + ERROR_ROOM - EXTRA_STACK) {
      throw_status(L, LUA_ERRERR);
    }
    realloc_stack(L, MAX_STACK_SLOTS + ERROR_ROOM);
    run_error(L, "stack overflow");
  }
  int new_size = L->stack_size * 2;
  if (new_size < needed) new_size = needed;
  if (new_size > MAX_STACK_SLOTS) new_size = MAX_STACK_SLOTS;
  realloc_stack(L, new_size);
}

Value* try_call_metamethod(lua_State* L, Value* func) {
  Value tm;
  if (!get_metamethod(L, func, EV_CALL, &tm) || !is_function(&tm)) type_error(L, func, "call");
  ptrdiff_t offset = save_stack(L, func);
  stack_check(L, 1);
  func = restore_stack(L, offset);
  for (Value* p = L->top; p > func; p--) *p = p[-1];
  L->top++;
  *func = tm;
  return func;
}

bool precall(lua_State* L, Value* func, int nresults) {
  if (!is_function(func)) func = try_call_metamethod(L, func);
  ptrdiff_t func_offset = save_stack(L, func);
  Closure* cl = closure_of(func);
  if (!cl->is_native) {
    Proto* p = static_cast<LuaClosure*>(cl)->proto;
    if (L->stack_last - L->top <= p->max_stack + 1) {
      stack_grow(L, p->max_stack + 1);
      func = restore_stack(L, func_offset);
    }
    Value* base = func + 1;
    if (p->is_vararg) {
      // The `arg` table is the one allocation a call makes: give the collector its chance here,
      // while everything live is below the top.
      gc_check(L);
      func = restore_stack(L, func_offset);
      base = func + 1;
      adjust_varargs(L, p->num_params, base);
      func = restore_stack(L, func_offset);
      base = func + 1;
    } else if (L->top > base + p->num_params) {
      L->top = base + p->num_params;
    }
    CallInfo* ci = next_call_info(L);
    ci->func = func;
    ci->base = base;
    ci->top = base + p->max_stack;
    ci->savedpc = p->code;
    ci->nresults = nresults;
    ci->flags = CALL_LUA;
    ci->tailcalls = 0;
    L->base = base;
    for (Value* v = L->top; v < ci->top; v++) set_nil(v);
    L->top = ci->top;
    if (L->hook_mask & LUA_MASKCALL) {
      ci->savedpc++;  // the hook sees the function's first line
      call_hook(L, LUA_HOOKCALL, -1);
      L->ci->savedpc--;
    }
    return true;
  }
  if (L->stack_last - L->top <= LUA_MINSTACK) {
    stack_grow(L, LUA_MINSTACK);
    func = restore_stack(L, func_offset);
  }
  CallInfo* ci = next_call_info(L);
  ci->func = func;
  ci->base = L->base = func + 1;
  ci->top = L->top + LUA_MINSTACK;
  ci->savedpc = nullptr;
  ci->nresults = nresults;
  ci->flags = 0;
  ci->tailcalls = 0;
  if (L->hook_mask & LUA_MASKCALL) call_hook(L, LUA_HOOKCALL, -1);
  int n = static_cast<NativeClosure*>(cl)->fn(L);
  if (n < 0) return false;  // yielded: the record stays until resumed
  if (L->hook_mask & LUA_MASKRET) {
    ptrdiff_t first = save_stack(L, L->top - n);
    call_hook(L, LUA_HOOKRET, -1);
    L->top = restore_stack(L, first) + n;
  }
  poscall(L, L->top - n);
  return false;
}

NativeDepth::NativeDepth(lua_State* l) : L(l) {
  L->native_calls++;
  int depth = ++G(L)->native_depth;
  if (depth >= MAX_NATIVE_CALLS) {
    if (depth >= MAX_NATIVE_CALLS + (MAX_NATIVE_CALLS >> 3)) {
      L->native_calls--;
      G(L)->native_depth--;
      throw_status(L, LUA_ERRERR);
    }
    // The count stays raised (the protected call that catches the error resets it), so the
    // error's handler runs in the room above the limit instead of hitting it again.
    if (depth == MAX_NATIVE_CALLS) run_error(L, "C stack overflow");
  }
}

NativeDepth::~NativeDepth() {
  L->native_calls--;
  G(L)->native_depth--;
}

void call(lua_State* L, Value* func, int nresults) {
  NativeDepth depth(L);
  if (precall(L, func, nresults)) {
    L->ci->flags |= CALL_FRESH;
    execute(L);
  }
}

void set_error_object(lua_State* L, int status, Value* where) {
  switch (status) {
    case LUA_ERRMEM: set_string(where, G(L)->memory_message); break;
    case LUA_ERRERR: set_string(where, G(L)->error_handling_message); break;
    default: *where = L->top[-1]; break;
  }
  L->top = where + 1;
}

int protected_call(lua_State* L, ProtectedFn f, void* ud, ptrdiff_t old_top, ptrdiff_t errfunc) {
  ptrdiff_t old_ci = L->ci - L->base_ci;
  int old_native_calls = L->native_calls;
  int old_depth = G(L)->native_depth;
  ptrdiff_t old_errfunc = L->errfunc;
  int old_alloc_flag = L->alloc_flag;
  L->errfunc = errfunc;
  int status = 0;
  struct DepthGuard {
    GlobalState* g;
    explicit DepthGuard(GlobalState* global) : g(global) { g->protected_depth++; }
    ~DepthGuard() { g->protected_depth--; }
  } guard(G(L));
  try {
    f(L, ud);
  } catch (const LuaError& e) {
    status = e.status;
  } catch (const std::bad_alloc&) {
    status = LUA_ERRMEM;
  }
  if (status != 0) {
    Value* top = restore_stack(L, old_top);
    close_upvals(L, top);
    L->ci = L->base_ci + old_ci;
    L->base = L->ci->base;
    L->native_calls = old_native_calls;
    G(L)->native_depth = old_depth;
    L->alloc_flag = static_cast<uint8_t>(old_alloc_flag);
    set_error_object(L, status, top);
    restore_limits(L);
  }
  L->errfunc = old_errfunc;
  return status;
}

}  // namespace lua
