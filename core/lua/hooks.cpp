#include "core/lua/hooks.h"

#include "core/lua/call.h"
#include "core/lua/debug_info.h"

namespace lua {

namespace {

int line_at(const Proto* p, ptrdiff_t pc) {
  return pc >= 0 && pc < p->line_info_size ? p->line_info[pc] : -1;
}

}  // namespace

void call_hook(lua_State* L, int event, int line) {
  lua_Hook hook = L->hook;
  if (hook == nullptr || !L->allow_hook) return;
  ptrdiff_t top = save_stack(L, L->top);
  ptrdiff_t ci_top = save_stack(L, L->ci->top);
  stack_check(L, LUA_MINSTACK);
  if (L->ci->top < L->top + LUA_MINSTACK) L->ci->top = L->top + LUA_MINSTACK;
  lua_Debug ar;
  ar.event = event;
  ar.currentline = line;
  ar.i_ci = static_cast<int>(L->ci - L->base_ci);
  struct Reenable {
    lua_State* L;
    ~Reenable() { L->allow_hook = true; }
  } reenable{L};
  L->allow_hook = false;
  hook(L, &ar);
  L->ci->top = restore_stack(L, ci_top);
  L->top = restore_stack(L, top);
}

void trace_execution(lua_State* L, const Instruction* pc) {
  if ((L->hook_mask & LUA_MASKCOUNT) && --L->hook_count <= 0) {
    L->hook_count = L->base_hook_count;
    call_hook(L, LUA_HOOKCOUNT, -1);
  }
  if (L->hook_mask & LUA_MASKLINE) {
    const Proto* p = lua_func_of(L->ci)->proto;
    ptrdiff_t npc = pc - p->code;
    const Instruction* last = L->hook_last_pc;
    bool same_function = last != nullptr && last >= p->code && last < p->code + p->code_size;
    int line = line_at(p, npc);
    // A new line, the start of a function, or a jump back (a loop's next pass) is an event.
    if (npc == 0 || !same_function || pc <= last || line != line_at(p, last - p->code)) {
      call_hook(L, LUA_HOOKLINE, line);
    }
    L->hook_last_pc = pc;
  }
}

}  // namespace lua

int lua_sethook(lua_State* L, lua_Hook func, int mask, int count) {
  if (func == nullptr || mask == 0) {
    mask = 0;
    func = nullptr;
  }
  L->hook = func;
  L->base_hook_count = count;
  L->hook_count = count;
  L->hook_mask = static_cast<uint8_t>(mask);
  return 1;
}

lua_Hook lua_gethook(lua_State* L) { return L->hook; }

int lua_gethookmask(lua_State* L) { return L->hook_mask; }

int lua_gethookcount(lua_State* L) { return L->base_hook_count; }
