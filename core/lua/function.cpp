#include "core/lua/function.h"

#include "core/lua/gc.h"
#include "core/lua/lua_string.h"
#include "core/lua/memory.h"
#include "core/lua/state.h"

namespace lua {

Proto* proto_new(lua_State* L) {
  Proto* p = static_cast<Proto*>(mem_realloc(L, nullptr, 0, sizeof(Proto)));
  p->constants = nullptr;
  p->num_constants = 0;
  p->code = nullptr;
  p->code_size = 0;
  p->line_info = nullptr;
  p->line_info_size = 0;
  p->protos = nullptr;
  p->num_protos = 0;
  p->local_vars = nullptr;
  p->num_local_vars = 0;
  p->upvalue_names = nullptr;
  p->num_upvalue_names = 0;
  p->source = nullptr;
  p->line_defined = 0;
  p->num_upvalues = 0;
  p->num_params = 0;
  p->is_vararg = 0;
  p->max_stack = 0;
  p->gray_next = nullptr;
  gc_link(L, p, TAG_PROTO);
  return p;
}

void proto_free(lua_State* L, Proto* p) {
  mem_free_array(L, p->constants, static_cast<size_t>(p->num_constants));
  mem_free_array(L, p->code, static_cast<size_t>(p->code_size));
  mem_free_array(L, p->line_info, static_cast<size_t>(p->line_info_size));
  mem_free_array(L, p->protos, static_cast<size_t>(p->num_protos));
  mem_free_array(L, p->local_vars, static_cast<size_t>(p->num_local_vars));
  mem_free_array(L, p->upvalue_names, static_cast<size_t>(p->num_upvalue_names));
  mem_realloc(L, p, sizeof(Proto), 0);
}

static size_t lua_closure_size(int nups) { return sizeof(LuaClosure) + sizeof(UpVal*) * static_cast<size_t>(nups); }
static size_t native_closure_size(int nups) {
  return sizeof(NativeClosure) + sizeof(Value) * static_cast<size_t>(nups);
}

LuaClosure* lua_closure_new(lua_State* L, Proto* p, Table* env) {
  LuaClosure* c = static_cast<LuaClosure*>(mem_realloc(L, nullptr, 0, lua_closure_size(p->num_upvalues)));
  c->is_native = 0;
  c->num_upvalues = p->num_upvalues;
  c->env = env;
  c->gray_next = nullptr;
  c->proto = p;
  for (int i = 0; i < p->num_upvalues; i++) c->upvals()[i] = nullptr;
  gc_link(L, c, LUA_TFUNCTION);
  return c;
}

NativeClosure* native_closure_new(lua_State* L, lua_CFunction fn, int nups, Table* env) {
  NativeClosure* c = static_cast<NativeClosure*>(mem_realloc(L, nullptr, 0, native_closure_size(nups)));
  c->is_native = 1;
  c->num_upvalues = static_cast<uint8_t>(nups);
  c->env = env;
  c->gray_next = nullptr;
  c->fn = fn;
  for (int i = 0; i < nups; i++) set_nil(&c->upvalues()[i]);
  gc_link(L, c, LUA_TFUNCTION);
  return c;
}

void closure_free(lua_State* L, Closure* c) {
  mem_realloc(L, c, closure_gc_size(c), 0);
}

UpVal* find_upval(lua_State* L, Value* level) {
  UpVal** link = &L->open_upvals;
  while (*link != nullptr && (*link)->v >= level) {
    if ((*link)->v == level) return *link;
    link = &(*link)->open_next;
  }
  UpVal* u = static_cast<UpVal*>(mem_realloc(L, nullptr, 0, sizeof(UpVal)));
  u->v = level;
  set_nil(&u->closed);
  u->open_next = *link;
  *link = u;
  gc_link(L, u, TAG_UPVAL);
  return u;
}

void close_upvals(lua_State* L, Value* level) {
  while (L->open_upvals != nullptr && L->open_upvals->v >= level) {
    UpVal* u = L->open_upvals;
    u->closed = *u->v;
    u->v = &u->closed;
    L->open_upvals = u->open_next;
    u->open_next = nullptr;
  }
}

void upval_free(lua_State* L, UpVal* u) { mem_realloc(L, u, sizeof(UpVal), 0); }

const char* local_name(const Proto* p, int n, int pc) {
  for (int i = 0; i < p->num_local_vars && p->local_vars[i].startpc <= pc; i++) {
    if (pc < p->local_vars[i].endpc) {
      if (--n == 0) return p->local_vars[i].name != nullptr ? p->local_vars[i].name->data() : nullptr;
    }
  }
  return nullptr;
}

size_t closure_gc_size(const Closure* c) {
  return c->is_native ? native_closure_size(c->num_upvalues) : lua_closure_size(c->num_upvalues);
}

}  // namespace lua
