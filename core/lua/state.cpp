#include "core/lua/state.h"

#include <cstdlib>
#include <new>

#include "core/lua/call.h"
#include "core/lua/compile.h"
#include "core/lua/errors.h"
#include "core/lua/gc.h"
#include "core/lua/userdata.h"

namespace lua {

namespace {

void* default_alloc(void*, void* block, size_t, size_t new_size, int, int) {
  if (new_size == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, new_size);
}

lua_Alloc process_alloc = default_alloc;
void* process_alloc_ud = nullptr;

const char* const event_texts[NUM_EVENTS] = {"__index", "__newindex", "__gc",  "__mode", "__eq",
                                             "__add",   "__sub",      "__mul", "__div",  "__pow",
                                             "__unm",   "__lt",       "__le",  "__concat", "__call"};

// The main thread and the global state share one block.
struct StateBlock {
  lua_State thread;
  GlobalState global;
};

void init_thread_fields(lua_State* L, GlobalState* g) {
  L->g = g;
  L->top = L->base = nullptr;
  L->ci = L->base_ci = L->end_ci = nullptr;
  L->size_ci = 0;
  L->stack = L->stack_last = nullptr;
  L->stack_size = 0;
  L->open_upvals = nullptr;
  set_nil(&L->globals);
  L->native_calls = 0;
  L->yield_boundary = -1;
  L->errfunc = 0;
  L->status = 0;
  L->alloc_flag = 0;
  L->is_yielded = false;
  L->hook_mask = 0;
  L->allow_hook = true;
  L->hook = nullptr;
  L->base_hook_count = 0;
  L->hook_count = 0;
  L->hook_last_pc = nullptr;
  L->gray_next = nullptr;
}

// Gives `th` its stack and call records; allocations are charged to `owner`.
void init_stack(lua_State* owner, lua_State* th) {
  th->base_ci = mem_new_array<CallInfo>(owner, BASIC_CI_SIZE);
  th->size_ci = BASIC_CI_SIZE;
  th->ci = th->base_ci;
  th->end_ci = th->base_ci + th->size_ci - 1;
  int size = BASIC_STACK_SIZE + EXTRA_STACK;
  th->stack = mem_new_array<Value>(owner, static_cast<size_t>(size));
  th->stack_size = size;
  th->stack_last = th->stack + (size - EXTRA_STACK) - 1;
  for (int i = 0; i < size; i++) set_nil(&th->stack[i]);
  CallInfo* ci = th->ci;
  ci->func = th->stack;
  ci->base = th->base = th->top = th->stack + 1;
  ci->top = th->top + LUA_MINSTACK;
  ci->savedpc = nullptr;
  ci->nresults = 0;
  ci->flags = 0;
  ci->tailcalls = 0;
}

void free_stack(lua_State* owner, lua_State* th) {
  if (th->base_ci != nullptr) mem_free_array(owner, th->base_ci, static_cast<size_t>(th->size_ci));
  if (th->stack != nullptr) mem_free_array(owner, th->stack, static_cast<size_t>(th->stack_size));
  th->base_ci = nullptr;
  th->stack = nullptr;
}

void open_state(lua_State* L, void*) {
  GlobalState* g = G(L);
  init_stack(L, L);
  // The default metatable: an empty table that is its own metatable.
  g->default_metatable = table_new(L, 0, 0);
  g->default_metatable->metatable = g->default_metatable;
  for (int tag = 1; tag < LUA_NUMTYPETABLES; tag++) {
    g->type_tables[tag] = table_new(L, 0, 0);
    g->type_tables[tag]->metatable = g->default_metatable;
  }
  set_object(&g->registry, table_new(L, 0, 0));
  set_object(&L->globals, table_new(L, 0, 20));
  for (int e = 0; e < NUM_EVENTS; e++) {
    g->event_names[e] = new_string(L, event_texts[e]);
    gc_fix(g->event_names[e]);
  }
  g->memory_message = new_string(L, "not enough memory");
  gc_fix(g->memory_message);
  g->error_handling_message = new_string(L, "error in error handling");
  gc_fix(g->error_handling_message);
  init_lexer(L);
  g->gc_threshold = 4 * g->total_bytes;
}

void close_state(lua_State* L) {
  GlobalState* g = G(L);
  close_upvals(L, L->stack != nullptr ? L->stack : nullptr);
  if (g->strings_size > 0 || g->all_objects != nullptr) gc_free_all(L);
  scratch_free(L, &g->concat_buffer);
  free_stack(L, L);
  lua_Alloc alloc = g->alloc;
  void* ud = g->alloc_ud;
  StateBlock* block = reinterpret_cast<StateBlock*>(L);
  block->global.~GlobalState();
  alloc(ud, block, sizeof(StateBlock), 0, 0, 0);
}

}  // namespace

lua_State* thread_new(lua_State* L) {
  lua_State* th = static_cast<lua_State*>(mem_realloc(L, nullptr, 0, sizeof(lua_State)));
  init_thread_fields(th, G(L));
  gc_link(L, th, LUA_TTHREAD);
  G(L)->threads++;
  th->globals = L->globals;
  // A new thread inherits its creator's hook.
  th->hook = L->hook;
  th->hook_mask = L->hook_mask;
  th->base_hook_count = L->base_hook_count;
  th->hook_count = L->base_hook_count;
  init_stack(L, th);
  return th;
}

void thread_free(lua_State* L, lua_State* th) {
  G(L)->threads--;
  free_stack(L, th);
  mem_realloc(L, th, sizeof(lua_State), 0);
}

}  // namespace lua

using namespace lua;

void lua_setdefaultallocator(lua_Alloc f, void* ud) {
  process_alloc = f != nullptr ? f : default_alloc;
  process_alloc_ud = f != nullptr ? ud : nullptr;
}

void lua_getdefaultallocator(lua_Alloc* f, void** ud) {
  if (f != nullptr) *f = process_alloc;
  if (ud != nullptr) *ud = process_alloc_ud;
}

lua_State* lua_open() {
  lua_Alloc alloc = process_alloc;
  void* ud = process_alloc_ud;
  void* memory = alloc(ud, nullptr, 0, sizeof(StateBlock), 0, 0);
  if (memory == nullptr) return nullptr;
  StateBlock* block = static_cast<StateBlock*>(memory);
  GlobalState* g = new (&block->global) GlobalState();
  lua_State* L = &block->thread;
  L->gc_next = nullptr;
  L->tag = LUA_TTHREAD;
  L->marked = 0;
  init_thread_fields(L, g);
  g->alloc = alloc;
  g->alloc_ud = ud;
  g->main_thread = L;
  set_nil(&g->registry);
  g->gc_threshold = static_cast<size_t>(-1);  // no collection while the state is being built
  g->total_bytes = sizeof(StateBlock);
  try {
    GCPause pause(L);
    g->protected_depth++;
    open_state(L, nullptr);
    g->protected_depth--;
  } catch (...) {
    close_state(L);
    return nullptr;
  }
  return L;
}

void lua_close(lua_State* L) {
  L = G(L)->main_thread;
  close_upvals(L, L->stack);
  L->ci = L->base_ci;
  L->base = L->top = L->ci->base;
  L->native_calls = 0;
  G(L)->native_depth = 0;
  close_state(L);
}
