// The native interface (lua.h) over the runtime.
#include <cstring>

#include "core/lua/call.h"
#include "core/lua/compile.h"
#include "core/lua/convert.h"
#include "core/lua/debug_info.h"
#include "core/lua/dump.h"
#include "core/lua/errors.h"
#include "core/lua/gc.h"
#include "core/lua/meta.h"
#include "core/lua/number_cast.h"
#include "core/lua/userdata.h"
#include "core/lua/vm.h"

using namespace lua;

namespace {

// The slot an index names, or null when a positive index is above the top (no value).
Value* slot_at(lua_State* L, int idx) {
  if (idx == 0) return nullptr;
  if (idx > 0) {
    Value* o = L->base + (idx - 1);
    return o < L->top ? o : nullptr;
  }
  if (idx > LUA_REGISTRYINDEX) return L->top + idx;
  switch (idx) {
    case LUA_REGISTRYINDEX: return &G(L)->registry;
    case LUA_GLOBALSINDEX: return &L->globals;
    default: break;
  }
  if (idx < LUA_REGISTRYINTINDEX) {
    // Read-only view of registry[-40000 - idx].
    Value* slot = &G(L)->readonly_slot;
    long key = static_cast<long>(LUA_REGISTRYINTINDEX) - idx;
    *slot = key <= 0x7fffffff ? *table_get_int(table_of(&G(L)->registry), static_cast<int>(key)) : nil_value;
    return slot;
  }
  // Upvalues of the running native closure.
  int n = LUA_GLOBALSINDEX - idx;
  if (L->ci == L->base_ci || !is_function(L->ci->func)) return nullptr;
  Closure* cl = closure_of(L->ci->func);
  if (!cl->is_native || n > cl->num_upvalues) return nullptr;
  return &static_cast<NativeClosure*>(cl)->upvalues()[n - 1];
}

// As slot_at, with a shared nil for "no value" (for readers that treat both alike).
const Value* value_at(lua_State* L, int idx) {
  const Value* o = slot_at(L, idx);
  return o != nullptr ? o : &nil_value;
}

void push_object(lua_State* L, GCObject* o) {
  set_object(L->top, o);
  L->top++;
}

struct CallArgs {
  ptrdiff_t func;
  int nresults;
};

void run_call(lua_State* L, void* ud) {
  CallArgs* c = static_cast<CallArgs*>(ud);
  call(L, restore_stack(L, c->func), c->nresults);
}

struct LoadArgs {
  Stream* z;
};

// Frees the lexer's scratch area however the compilation ends.
struct ScratchGuard {
  lua_State* L;
  ScratchBuffer buffer;
  ~ScratchGuard() { scratch_free(L, &buffer); }
};

void run_load(lua_State* L, void* ud) {
  Stream* z = static_cast<LoadArgs*>(ud)->z;
  Proto* p;
  {
    GCPause pause(L);
    if (stream_peek(z) == LUA_SIGNATURE[0]) {
      p = undump(L, z);
    } else {
      ScratchGuard guard{L, {}};
      p = compile_chunk(L, z, &guard.buffer);
    }
  }
  Table* env = is_table(&L->globals) ? table_of(&L->globals) : nullptr;
  LuaClosure* cl = lua_closure_new(L, p, env);
  stack_check(L, 1);
  push_object(L, cl);
}

}  // namespace

lua_CFunction lua_atpanic(lua_State* L, lua_CFunction panicf) {
  lua_CFunction old = G(L)->panic;
  G(L)->panic = panicf;
  return old;
}

lua_State* lua_newthread(lua_State* L) {
  gc_check(L);
  lua_State* th = thread_new(L);
  push_object(L, th);
  return th;
}

int lua_gettop(lua_State* L) { return static_cast<int>(L->top - L->base); }

void lua_settop(lua_State* L, int idx) {
  if (idx >= 0) {
    while (L->top < L->base + idx) set_nil(L->top++);
    L->top = L->base + idx;
  } else {
    L->top += idx + 1;
  }
}

void lua_remove(lua_State* L, int idx) {
  Value* p = slot_at(L, idx);
  if (p == nullptr) return;
  while (++p < L->top) p[-1] = *p;
  L->top--;
}

void lua_insert(lua_State* L, int idx) {
  Value* p = slot_at(L, idx);
  if (p == nullptr) return;
  for (Value* q = L->top; q > p; q--) *q = q[-1];
  *p = *L->top;
}

void lua_replace(lua_State* L, int idx) {
  Value* o = slot_at(L, idx);
  if (o != nullptr && !(idx == LUA_GLOBALSINDEX && !is_table(L->top - 1))) *o = L->top[-1];
  L->top--;
}

void lua_pushvalue(lua_State* L, int idx) {
  *L->top = *value_at(L, idx);
  L->top++;
}

int lua_checkstack(lua_State* L, int extra) {
  if (extra <= 0) return 1;
  if ((L->top - L->base) + extra > MAX_STACK_SLOTS / 2) return 0;
  stack_check(L, extra);
  if (L->ci->top < L->top + extra) L->ci->top = L->top + extra;
  return 1;
}

void lua_xmove(lua_State* from, lua_State* to, int n) {
  if (from == to || n <= 0) return;
  stack_check(to, n);
  from->top -= n;
  for (int i = 0; i < n; i++) *to->top++ = from->top[i];
}

int lua_type(lua_State* L, int idx) {
  const Value* o = slot_at(L, idx);
  return o == nullptr ? LUA_TNONE : o->tag;
}

const char* lua_typename(lua_State*, int tp) {
  if (tp == LUA_TNONE) return "no value";
  if (tp < 0 || tp > LUA_TWSTRING) return "?";
  return type_names[tp];
}

int lua_iscfunction(lua_State* L, int idx) {
  const Value* o = value_at(L, idx);
  return is_function(o) && closure_of(o)->is_native;
}

int lua_isnumber(lua_State* L, int idx) {
  lua_Number n;
  return value_to_number(value_at(L, idx), &n);
}

int lua_isstring(lua_State* L, int idx) {
  int t = lua_type(L, idx);
  return t == LUA_TSTRING || t == LUA_TNUMBER || t == LUA_TWSTRING;
}

int lua_isuserdata(lua_State* L, int idx) {
  int t = lua_type(L, idx);
  return t == LUA_TUSERDATA || t == LUA_TLIGHTUSERDATA;
}

int lua_rawequal(lua_State* L, int idx1, int idx2) {
  const Value* a = slot_at(L, idx1);
  const Value* b = slot_at(L, idx2);
  return a != nullptr && b != nullptr && raw_equal(a, b);
}

int lua_equal(lua_State* L, int idx1, int idx2) {
  const Value* a = slot_at(L, idx1);
  const Value* b = slot_at(L, idx2);
  return a != nullptr && b != nullptr && equal_values(L, a, b);
}

int lua_lessthan(lua_State* L, int idx1, int idx2) {
  const Value* a = slot_at(L, idx1);
  const Value* b = slot_at(L, idx2);
  return a != nullptr && b != nullptr && less_than(L, a, b);
}

lua_Number lua_tonumber(lua_State* L, int idx) {
  if (idx > 0) {  // the common case: an argument that is a number
    const Value* o = L->base + (idx - 1);
    if (o < L->top && is_number(o)) return o->v.n;
  }
  lua_Number n;
  return value_to_number(value_at(L, idx), &n) ? n : 0;
}

int lua_toboolean(lua_State* L, int idx) { return !is_false(value_at(L, idx)); }

const char* lua_tostring(lua_State* L, int idx) {
  Value* o = slot_at(L, idx);
  if (o == nullptr) return nullptr;
  if (is_string(o)) return str_of(o)->data();
  if (!is_number(o)) return nullptr;
  number_to_string_in_place(L, o);
  return str_of(o)->data();
}

const lua_WChar* lua_towstring(lua_State* L, int idx) {
  Value* o = slot_at(L, idx);
  if (o == nullptr) return nullptr;
  if (is_wstring(o)) return str_of(o)->wdata();
  if (!is_number(o)) return nullptr;
  number_to_wstring_in_place(L, o);
  return str_of(o)->wdata();
}

size_t lua_strlen(lua_State* L, int idx) {
  Value* o = slot_at(L, idx);
  if (o == nullptr) return 0;
  if (is_number(o)) number_to_string_in_place(L, o);
  if (is_string(o) || is_wstring(o)) return str_of(o)->len;
  return 0;
}

lua_CFunction lua_tocfunction(lua_State* L, int idx) {
  const Value* o = value_at(L, idx);
  if (!is_function(o) || !closure_of(o)->is_native) return nullptr;
  return static_cast<NativeClosure*>(closure_of(o))->fn;
}

void* lua_touserdata(lua_State* L, int idx) {
  const Value* o = value_at(L, idx);
  if (is_lightuserdata(o)) return o->v.p;
  if (!is_userdata(o)) return nullptr;
  Userdata* u = udata_of(o);
  if (u->is_pointer_box()) {
    void* p;
    std::memcpy(&p, u->payload(), sizeof(p));
    return p;
  }
  return u->payload();
}

lua_State* lua_tothread(lua_State* L, int idx) {
  const Value* o = value_at(L, idx);
  return is_thread(o) ? thread_of(o) : nullptr;
}

const void* lua_topointer(lua_State* L, int idx) {
  const Value* o = value_at(L, idx);
  switch (o->tag) {
    case LUA_TTABLE:
    case LUA_TFUNCTION:
    case LUA_TTHREAD: return o->v.gc;
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA: return lua_touserdata(L, idx);
    default: return nullptr;
  }
}

void lua_pushnil(lua_State* L) { set_nil(L->top++); }

void lua_pushnumber(lua_State* L, lua_Number n) { set_number(L->top++, n); }

void lua_pushlstring(lua_State* L, const char* s, size_t len) {
  if (s == nullptr) len = 0, s = "";  // no characters to copy from nowhere
  gc_check(L);
  set_string(L->top, new_string(L, s, len));
  L->top++;
}

void lua_pushstring(lua_State* L, const char* s) {
  if (s == nullptr) lua_pushnil(L);
  else lua_pushlstring(L, s, std::strlen(s));
}

const char* lua_pushvfstring(lua_State* L, const char* fmt, va_list argp) {
  gc_check(L);
  return push_vfstring(L, fmt, argp);
}

const char* lua_pushfstring(lua_State* L, const char* fmt, ...) {
  gc_check(L);
  va_list args;
  va_start(args, fmt);
  const char* result = push_vfstring(L, fmt, args);
  va_end(args);
  return result;
}

void lua_pushlwstring(lua_State* L, const lua_WChar* s, size_t len) {
  static const lua_WChar no_units[1] = {0};
  if (s == nullptr) len = 0, s = no_units;
  gc_check(L);
  set_string(L->top, new_wstring(L, s, len));
  L->top++;
}

void lua_pushwstring(lua_State* L, const lua_WChar* s) {
  if (s == nullptr) lua_pushnil(L);
  else lua_pushlwstring(L, s, lua_wcslen(s));
}

void lua_pushcclosure(lua_State* L, lua_CFunction fn, int n) {
  gc_check(L);
  Table* env = is_table(&L->globals) ? table_of(&L->globals) : nullptr;
  NativeClosure* cl = native_closure_new(L, fn, n, env);
  L->top -= n;
  for (int i = 0; i < n; i++) cl->upvalues()[i] = L->top[i];
  push_object(L, cl);
}

int lua_pushupvalues(lua_State* L) {
  if (L->ci == L->base_ci || !is_function(L->ci->func) || !closure_of(L->ci->func)->is_native) return 0;
  NativeClosure* cl = static_cast<NativeClosure*>(closure_of(L->ci->func));
  int n = cl->num_upvalues;
  stack_check(L, n);
  for (int i = 0; i < n; i++) *L->top++ = cl->upvalues()[i];
  return n;
}

void lua_pushboolean(lua_State* L, int b) { set_boolean(L->top++, b != 0); }

void lua_pushlightuserdata(lua_State* L, void* p) { set_lightuserdata(L->top++, p); }

void lua_pushpointerbox(lua_State* L, void* p) {
  gc_check(L);
  push_object(L, pointer_box_new(L, p));
}

void lua_pushtypetable(lua_State* L, int tag) {
  Table* t = tag >= 0 && tag < LUA_NUMTYPETABLES ? type_table(L, tag) : nullptr;
  if (t == nullptr) lua_pushnil(L);
  else push_object(L, t);
}

void lua_gettable(lua_State* L, int idx) {
  Value result;
  get_table(L, value_at(L, idx), L->top - 1, &result);
  L->top[-1] = result;
}

void lua_rawget(lua_State* L, int idx) {
  const Value* t = value_at(L, idx);
  L->top[-1] = is_table(t) ? *table_get(table_of(t), L->top - 1) : nil_value;
}

void lua_rawgeti(lua_State* L, int idx, int n) {
  const Value* t = value_at(L, idx);
  *L->top = is_table(t) ? *table_get_int(table_of(t), n) : nil_value;
  L->top++;
}

void lua_newtable(lua_State* L) {
  gc_check(L);
  push_object(L, table_new(L, 0, 0));
}

void* lua_newuserdata(lua_State* L, size_t size) {
  gc_check(L);
  Userdata* u = udata_new(L, size);
  push_object(L, u);
  return u->payload();
}

int lua_getmetatable(lua_State* L, int objindex) {
  Table* mt = metatable_of(L, value_at(L, objindex));
  if (mt == nullptr) return 0;
  push_object(L, mt);
  return 1;
}

void lua_getfenv(lua_State* L, int idx) {
  // Native functions have no environment of their own: they see the running thread's globals.
  const Value* o = value_at(L, idx);
  if (is_function(o) && !closure_of(o)->is_native && closure_of(o)->env != nullptr) {
    push_object(L, closure_of(o)->env);
  } else {
    *L->top++ = L->globals;
  }
}

void lua_settable(lua_State* L, int idx) {
  set_table(L, value_at(L, idx), L->top - 2, L->top - 1);
  L->top -= 2;
}

void lua_rawset(lua_State* L, int idx) {
  const Value* t = value_at(L, idx);
  if (is_table(t)) *table_set(L, table_of(t), L->top - 2) = L->top[-1];
  L->top -= 2;
}

void lua_rawseti(lua_State* L, int idx, int n) {
  const Value* t = value_at(L, idx);
  if (is_table(t)) *table_set_int(L, table_of(t), n) = L->top[-1];
  L->top--;
}

int lua_setmetatable(lua_State* L, int objindex) {
  const Value* o = value_at(L, objindex);
  const Value* mv = L->top - 1;
  int ok = 1;
  // nil restores the per-type table that a new value of the type starts with.
  Table* mt = is_nil(mv) ? type_table(L, o->tag < LUA_NUMTYPETABLES ? o->tag : 0)
                         : (is_table(mv) ? table_of(mv) : nullptr);
  if (!is_nil(mv) && mt == nullptr) ok = 0;
  else if (is_table(o)) table_of(o)->metatable = mt;
  else if (is_userdata(o)) udata_of(o)->metatable = mt;
  else ok = 0;
  L->top--;
  return ok;
}

int lua_setfenv(lua_State* L, int idx) {
  const Value* o = value_at(L, idx);
  int ok = 0;
  if (is_function(o) && !closure_of(o)->is_native && is_table(L->top - 1)) {
    closure_of(o)->env = table_of(L->top - 1);
    ok = 1;
  }
  L->top--;
  return ok;
}

void lua_settypetable(lua_State* L, int tag) {
  const Value* v = L->top - 1;
  if (is_table(v) && tag >= 0 && tag < LUA_NUMTYPETABLES) G(L)->type_tables[tag] = table_of(v);
  L->top--;
}

void lua_call(lua_State* L, int nargs, int nresults) {
  call(L, L->top - (nargs + 1), nresults);
  if (nresults == LUA_MULTRET && L->top > L->ci->top) L->ci->top = L->top;
}

int lua_pcall(lua_State* L, int nargs, int nresults, int errfunc) {
  ptrdiff_t handler = 0;
  if (errfunc != 0) {
    // Only a stack slot can hold the handler: it must stay put while the call runs.
    Value* h = slot_at(L, errfunc);
    if (h != nullptr && h >= L->stack && h < L->top) handler = save_stack(L, h);
  }
  CallArgs args{save_stack(L, L->top - (nargs + 1)), nresults};
  int status = protected_call(L, run_call, &args, args.func, handler);
  if (nresults == LUA_MULTRET && L->top > L->ci->top) L->ci->top = L->top;
  return status;
}

namespace {
struct NativeCall {
  lua_CFunction fn;
  void* ud;
};

void run_native(lua_State* L, void* ud) {
  NativeCall* c = static_cast<NativeCall*>(ud);
  stack_check(L, 2);
  NativeClosure* cl = native_closure_new(L, c->fn, 0, is_table(&L->globals) ? table_of(&L->globals) : nullptr);
  push_object(L, cl);
  set_lightuserdata(L->top++, c->ud);
  call(L, L->top - 2, 0);
}
}  // namespace

int lua_cpcall(lua_State* L, lua_CFunction func, void* ud) {
  NativeCall c{func, ud};
  return protected_call(L, run_native, &c, save_stack(L, L->top), 0);
}

int lua_load(lua_State* L, lua_Chunkreader reader, void* dt, const char* chunkname) {
  Stream z;
  stream_init(&z, L, reader, dt, chunkname != nullptr ? chunkname : "?");
  LoadArgs args{&z};
  return protected_call(L, run_load, &args, save_stack(L, L->top), L->errfunc);
}

int lua_dump(lua_State* L, lua_Chunkwriter writer, void* data) {
  const Value* o = L->top - 1;
  if (!is_function(o) || closure_of(o)->is_native) return 0;
  return dump(L, static_cast<LuaClosure*>(closure_of(o))->proto, writer, data) == 0 ? 1 : 0;
}

int lua_getgcthreshold(lua_State* L) { return static_cast<int>(G(L)->gc_threshold >> 10); }

int lua_getgccount(lua_State* L) { return static_cast<int>(G(L)->total_bytes >> 10); }

void lua_setgcthreshold(lua_State* L, int newthreshold) {
  if (newthreshold < 0) newthreshold = 0;
  G(L)->gc_threshold = static_cast<size_t>(newthreshold) << 10;
  gc_check(L);
}

const char* lua_version() { return LUA_VERSION; }

int lua_error(lua_State* L) { throw_error(L); }

int lua_next(lua_State* L, int idx) {
  const Value* t = value_at(L, idx);
  if (!is_table(t)) {
    L->top--;
    return 0;
  }
  if (table_next(L, table_of(t), L->top - 1)) {
    L->top++;
    return 1;
  }
  L->top--;
  return 0;
}

void lua_concat(lua_State* L, int n) {
  gc_check(L);
  if (n >= 2) {
    concat(L, n, static_cast<int>(L->top - L->base) - 1);
    L->top -= n - 1;
  } else if (n == 0) {
    set_string(L->top, new_string(L, "", 0));
    L->top++;
  }
}

size_t lua_wcslen(const lua_WChar* s) {
  size_t n = 0;
  while (s[n] != 0) n++;
  return n;
}

int lua_numbertowstring(lua_State* L, int idx) {
  Value* o = slot_at(L, idx);
  return o != nullptr && number_to_wstring_in_place(L, o);
}

int lua_getn(lua_State* L, int idx) {
  const Value* t = value_at(L, idx);
  if (!is_table(t)) return 0;
  const Value* n = table_get_str(table_of(t), new_string(L, "n"));
  if (is_number(n)) return clamp_to_int(n->v.n);
  return table_max_index(table_of(t));
}

// A level that falls inside the tail calls folded into a record names a call whose frame is
// gone: it is described by the record LOST_TAIL_CALL (no function, no line, what "tail").
namespace {
constexpr int LOST_TAIL_CALL = 0;  // the base record, never a real call's
}

int lua_getstack(lua_State* L, int level, lua_Debug* ar) {
  if (level < 0) return 0;
  CallInfo* ci = L->ci;
  for (; level > 0 && ci > L->base_ci; ci--) {
    level--;
    if (ci->flags & CALL_TAIL) level -= ci->tailcalls;
  }
  if (level < 0) {
    ar->i_ci = LOST_TAIL_CALL;
    return 1;
  }
  if (level != 0 || ci <= L->base_ci) return 0;
  ar->i_ci = static_cast<int>(ci - L->base_ci);
  return 1;
}

int lua_getinfo(lua_State* L, const char* what, lua_Debug* ar) {
  // ">" describes the function on the stack top (popped) instead of a call record.
  CallInfo* ci = nullptr;
  Value function = nil_value;
  bool lost_tail_call = false;
  if (*what == '>') {
    function = *--L->top;
    what++;
  } else if (ar->i_ci == LOST_TAIL_CALL) {
    lost_tail_call = true;
  } else {
    ci = L->base_ci + ar->i_ci;
    function = *ci->func;
  }
  const Value* f = &function;
  bool lua_fn = is_function(f) && !closure_of(f)->is_native;
  for (; *what != '\0'; what++) {
    switch (*what) {
      case 'S':
        if (lost_tail_call) {
          ar->source = "=(tail call)";
          ar->linedefined = -1;
          ar->what = "tail";
        } else if (lua_fn) {
          const Proto* p = static_cast<LuaClosure*>(closure_of(f))->proto;
          ar->source = p->source != nullptr ? p->source->data() : "=?";
          ar->linedefined = p->line_defined;
          ar->what = p->line_defined == 0 ? "main" : "Lua";
        } else {
          ar->source = "=[C]";
          ar->linedefined = -1;
          ar->what = "C";
        }
        chunk_id(ar->short_src, ar->source, LUA_IDSIZE);
        break;
      case 'l': ar->currentline = ci != nullptr && is_lua_call(ci) ? current_line(ci) : -1; break;
      case 'f':
        *L->top = *f;
        L->top++;
        break;
      case 'u': ar->nups = is_function(f) ? closure_of(f)->num_upvalues : 0; break;
      case 'n': {
        // The name the calling instruction used; failing that, a global holding the function.
        ar->name = nullptr;
        ar->namewhat = nullptr;
        CallInfo* caller = ci != nullptr ? ci - 1 : nullptr;
        if (caller != nullptr && !(ci->flags & CALL_TAIL) && caller >= L->base_ci && is_lua_call(caller)) {
          int pc = current_pc(caller);
          const Proto* p = lua_func_of(caller)->proto;
          if (pc >= 0 && pc < p->code_size) {
            Instruction i = p->code[pc];
            if (get_op(i) == OP_CALL || get_op(i) == OP_TAILCALL) {
              ar->namewhat = register_name(caller, arg_a(i), &ar->name);
            }
          }
        }
        if (ar->namewhat == nullptr) {
          ar->name = global_name_of(L, f);
          ar->namewhat = ar->name != nullptr ? "global" : "";
        }
        break;
      }
      default: break;
    }
  }
  return 1;
}

const char* lua_getlocal(lua_State* L, const lua_Debug* ar, int n) {
  CallInfo* ci = L->base_ci + ar->i_ci;
  if (!is_lua_call(ci) || n < 1) return nullptr;
  const char* name = local_name(lua_func_of(ci)->proto, n, current_pc(ci));
  if (name != nullptr) {
    stack_check(L, 1);
    *L->top++ = ci->base[n - 1];
  }
  return name;
}

const char* lua_setlocal(lua_State* L, const lua_Debug* ar, int n) {
  CallInfo* ci = L->base_ci + ar->i_ci;
  const char* name = nullptr;
  if (is_lua_call(ci) && n >= 1) name = local_name(lua_func_of(ci)->proto, n, current_pc(ci));
  if (name != nullptr) ci->base[n - 1] = L->top[-1];
  L->top--;
  return name;
}

namespace {

// The slot of upvalue `n` of the function at `funcindex` and its name ("" for native closures).
Value* upvalue_slot(lua_State* L, int funcindex, int n, const char** name) {
  const Value* f = value_at(L, funcindex);
  if (!is_function(f) || n < 1) return nullptr;
  Closure* cl = closure_of(f);
  if (n > cl->num_upvalues) return nullptr;
  if (cl->is_native) {
    *name = "";
    return &static_cast<NativeClosure*>(cl)->upvalues()[n - 1];
  }
  LuaClosure* lcl = static_cast<LuaClosure*>(cl);
  const Proto* p = lcl->proto;
  *name = n <= p->num_upvalue_names && p->upvalue_names[n - 1] != nullptr ? p->upvalue_names[n - 1]->data() : "";
  UpVal* u = lcl->upvals()[n - 1];
  return u != nullptr ? u->v : nullptr;
}

}  // namespace

const char* lua_getupvalue(lua_State* L, int funcindex, int n) {
  const char* name = nullptr;
  Value* slot = upvalue_slot(L, funcindex, n, &name);
  if (slot == nullptr) return nullptr;
  Value copy = *slot;
  stack_check(L, 1);
  *L->top++ = copy;
  return name;
}

const char* lua_setupvalue(lua_State* L, int funcindex, int n) {
  const char* name = nullptr;
  Value* slot = upvalue_slot(L, funcindex, n, &name);
  if (slot == nullptr) return nullptr;
  *slot = L->top[-1];
  L->top--;
  return name;
}
