#include "core/lua/gc.h"

#include <vector>

#include "core/lua/call.h"
#include "core/lua/function.h"
#include "core/lua/lua_string.h"
#include "core/lua/state.h"
#include "core/lua/table.h"
#include "core/lua/userdata.h"

namespace lua {

namespace {

constexpr size_t MIN_THRESHOLD = 256 * 1024;

struct Marker {
  GCObject* gray = nullptr;
  std::vector<Table*> weak_tables;
  std::vector<uint8_t> weak_modes;  // bit 1: weak keys, bit 2: weak values
};

constexpr uint8_t WEAK_KEYS = 1;
constexpr uint8_t WEAK_VALUES = 2;

void mark_object(Marker& m, GCObject* o);

inline void mark_value(Marker& m, const Value* v) {
  if (is_collectable(v)) mark_object(m, v->v.gc);
}

void push_gray(Marker& m, GCObject* o, GCObject** link) {
  *link = m.gray;
  m.gray = o;
}

void mark_object(Marker& m, GCObject* o) {
  if (o == nullptr || (o->marked & MARK_REACHED)) return;
  o->marked |= MARK_REACHED;
  switch (o->tag) {
    case LUA_TSTRING:
    case LUA_TWSTRING: break;
    case LUA_TUSERDATA: {
      Userdata* u = static_cast<Userdata*>(o);
      if (u->metatable != nullptr) mark_object(m, u->metatable);
      break;
    }
    case TAG_UPVAL: mark_value(m, static_cast<UpVal*>(o)->v); break;
    case LUA_TTABLE: push_gray(m, o, &static_cast<Table*>(o)->gray_next); break;
    case LUA_TFUNCTION: push_gray(m, o, &static_cast<Closure*>(o)->gray_next); break;
    case TAG_PROTO: push_gray(m, o, &static_cast<Proto*>(o)->gray_next); break;
    case LUA_TTHREAD: push_gray(m, o, &static_cast<lua_State*>(o)->gray_next); break;
    default: break;
  }
}

uint8_t weak_mode(lua_State* L, Table* t) {
  Table* mt = t->metatable;
  if (mt == nullptr) return 0;
  const Value* mode = table_get_str(mt, G(L)->event_names[EV_MODE]);
  if (!is_string(mode)) return 0;
  uint8_t bits = 0;
  for (size_t i = 0; i < str_of(mode)->len; i++) {
    char c = str_of(mode)->data()[i];
    if (c == 'k') bits |= WEAK_KEYS;
    if (c == 'v') bits |= WEAK_VALUES;
  }
  return bits;
}

// Strings are values, not objects that can vanish: weak tables always keep them.
inline void mark_weak(Marker& m, const Value* v, bool weak) {
  if (!weak || is_string(v) || is_wstring(v)) mark_value(m, v);
}

void traverse_table(lua_State* L, Marker& m, Table* t) {
  if (t->metatable != nullptr) mark_object(m, t->metatable);
  uint8_t mode = weak_mode(L, t);
  if (mode != 0) {
    m.weak_tables.push_back(t);
    m.weak_modes.push_back(mode);
  }
  bool weak_values = mode & WEAK_VALUES;
  bool weak_keys = mode & WEAK_KEYS;
  for (int i = 0; i < t->array_size; i++) mark_weak(m, &t->array[i], weak_values);
  if (t->log_size > 0 || !is_nil(&t->node[0].key)) {
    for (int i = 0; i < t->node_count(); i++) {
      Node* n = &t->node[i];
      if (is_nil(&n->val)) continue;
      mark_weak(m, &n->key, weak_keys);
      mark_weak(m, &n->val, weak_values);
    }
  }
}

void traverse_proto(Marker& m, Proto* p) {
  if (p->source != nullptr) mark_object(m, p->source);
  for (int i = 0; i < p->num_constants; i++) mark_value(m, &p->constants[i]);
  for (int i = 0; i < p->num_protos; i++) mark_object(m, p->protos[i]);
  for (int i = 0; i < p->num_local_vars; i++) mark_object(m, p->local_vars[i].name);
  for (int i = 0; i < p->num_upvalue_names; i++) mark_object(m, p->upvalue_names[i]);
}

void traverse_closure(Marker& m, Closure* c) {
  mark_object(m, c->env);
  if (c->is_native) {
    NativeClosure* nc = static_cast<NativeClosure*>(c);
    for (int i = 0; i < nc->num_upvalues; i++) mark_value(m, &nc->upvalues()[i]);
  } else {
    LuaClosure* lc = static_cast<LuaClosure*>(c);
    mark_object(m, lc->proto);
    for (int i = 0; i < lc->num_upvalues; i++) mark_object(m, lc->upvals()[i]);
  }
}

void traverse_thread(Marker& m, lua_State* th) {
  mark_value(m, &th->globals);
  for (Value* v = th->stack; v < th->top; v++) mark_value(m, v);
  // Slots above the top may hold stale references: clear them so that they never revive.
  for (Value* v = th->top; v < th->stack + th->stack_size; v++) set_nil(v);
  for (UpVal* u = th->open_upvals; u != nullptr; u = u->open_next) mark_object(m, u);
}

void propagate(lua_State* L, Marker& m) {
  while (m.gray != nullptr) {
    GCObject* o = m.gray;
    switch (o->tag) {
      case LUA_TTABLE:
        m.gray = static_cast<Table*>(o)->gray_next;
        traverse_table(L, m, static_cast<Table*>(o));
        break;
      case LUA_TFUNCTION:
        m.gray = static_cast<Closure*>(o)->gray_next;
        traverse_closure(m, static_cast<Closure*>(o));
        break;
      case TAG_PROTO:
        m.gray = static_cast<Proto*>(o)->gray_next;
        traverse_proto(m, static_cast<Proto*>(o));
        break;
      case LUA_TTHREAD:
        m.gray = static_cast<lua_State*>(o)->gray_next;
        traverse_thread(m, static_cast<lua_State*>(o));
        break;
      default: m.gray = nullptr; break;
    }
  }
}

inline bool is_dead(const Value* v) {
  return is_collectable(v) && !(v->v.gc->marked & (MARK_REACHED | MARK_FIXED));
}

void clear_weak_tables(Marker& m) {
  for (size_t i = 0; i < m.weak_tables.size(); i++) {
    Table* t = m.weak_tables[i];
    for (int j = 0; j < t->array_size; j++) {
      if (is_dead(&t->array[j])) set_nil(&t->array[j]);
    }
    if (t->log_size > 0 || !is_nil(&t->node[0].key)) {
      for (int j = 0; j < t->node_count(); j++) {
        Node* n = &t->node[j];
        if (!is_nil(&n->val) && (is_dead(&n->key) || is_dead(&n->val))) set_nil(&n->val);
      }
    }
  }
}

const Value* gc_metamethod(lua_State* L, Userdata* u) {
  if (u->metatable == nullptr) return &nil_value;
  return table_get_str(u->metatable, G(L)->event_names[EV_GC]);
}

void free_object(lua_State* L, GCObject* o) {
  switch (o->tag) {
    case LUA_TTABLE: table_free(L, static_cast<Table*>(o)); break;
    case LUA_TFUNCTION: closure_free(L, static_cast<Closure*>(o)); break;
    case TAG_PROTO: proto_free(L, static_cast<Proto*>(o)); break;
    case TAG_UPVAL: upval_free(L, static_cast<UpVal*>(o)); break;
    case LUA_TUSERDATA: udata_free(L, static_cast<Userdata*>(o)); break;
    case LUA_TTHREAD: thread_free(L, static_cast<lua_State*>(o)); break;
    default: break;
  }
}

void sweep(lua_State* L, bool everything) {
  GlobalState* g = G(L);
  // Threads about to go close their upvalues while everything is still allocated (a pass of
  // its own, skipped when there are none).
  for (GCObject* o = g->threads > 0 ? g->all_objects : nullptr; o != nullptr; o = o->gc_next) {
    if (o->tag == LUA_TTHREAD && (everything || !(o->marked & (MARK_REACHED | MARK_FIXED)))) {
      lua_State* th = static_cast<lua_State*>(o);
      close_upvals(th, th->stack);
    }
  }
  GCObject** link = &g->all_objects;
  while (*link != nullptr) {
    GCObject* o = *link;
    if (!everything && (o->marked & (MARK_REACHED | MARK_FIXED))) {
      o->marked &= static_cast<uint8_t>(~MARK_REACHED);
      link = &o->gc_next;
    } else {
      *link = o->gc_next;
      free_object(L, o);
    }
  }
  if (everything) return;
  g->main_thread->marked &= static_cast<uint8_t>(~MARK_REACHED);
  for (int i = 0; i < g->strings_size; i++) {
    String** slink = &g->strings[i];
    while (*slink != nullptr) {
      String* s = *slink;
      if (s->marked & (MARK_REACHED | MARK_FIXED)) {
        s->marked &= static_cast<uint8_t>(~MARK_REACHED);
        slink = &s->intern_next;
      } else {
        *slink = s->intern_next;
        g->strings_count--;
        mem_realloc(L, s, string_gc_size(s), 0);
      }
    }
  }
}

struct FinalizerCall {
  Userdata* u;
};

void call_finalizer(lua_State* L, void* ud) {
  Userdata* u = static_cast<FinalizerCall*>(ud)->u;
  const Value* fn = gc_metamethod(L, u);
  if (!is_function(fn)) return;
  stack_check(L, 2);
  *L->top++ = *fn;
  set_object(L->top++, u);
  call(L, L->top - 2, 0);
}

// Runs __gc of each userdata, newest first; an error in one is dropped.
void run_finalizers(lua_State* L, const std::vector<Userdata*>& pending) {
  if (pending.empty()) return;
  GCPause pause(L);
  for (Userdata* u : pending) {
    FinalizerCall fc{u};
    ptrdiff_t saved_errfunc = L->errfunc;
    ptrdiff_t old_top = save_stack(L, L->top);
    L->errfunc = 0;
    protected_call(L, call_finalizer, &fc, old_top, 0);
    L->errfunc = saved_errfunc;
    L->top = restore_stack(L, old_top);  // drop what a failed finaliser left
  }
}

}  // namespace

void gc_link(lua_State* L, GCObject* o, int tag) {
  GlobalState* g = G(L);
  o->tag = static_cast<uint8_t>(tag);
  o->marked = 0;
  o->gc_next = g->all_objects;
  g->all_objects = o;
}

void gc_full(lua_State* L) {
  GlobalState* g = G(L);
  if (g->collecting) return;
  g->collecting = true;
  std::vector<Userdata*> pending;
  {
    Marker m;
    mark_object(m, g->main_thread);
    mark_object(m, L);
    mark_value(m, &g->registry);
    mark_value(m, &g->readonly_slot);  // text converted there stays valid until the next read
    for (Table* t : g->type_tables) mark_object(m, t);
    mark_object(m, g->default_metatable);
    propagate(L, m);
    // Unreachable userdata with a finaliser stay alive until it has run (a pass of its own,
    // skipped when there are no userdata).
    for (GCObject* o = g->userdata > 0 ? g->all_objects : nullptr; o != nullptr; o = o->gc_next) {
      if (o->tag != LUA_TUSERDATA || (o->marked & (MARK_REACHED | MARK_FINALIZED))) continue;
      Userdata* u = static_cast<Userdata*>(o);
      if (is_function(gc_metamethod(L, u))) {
        u->marked |= MARK_FINALIZED;
        pending.push_back(u);
      }
    }
    clear_weak_tables(m);
    for (Userdata* u : pending) mark_object(m, u);
    propagate(L, m);
    // Keeping those userdata may have reached weak tables not seen before (through their
    // metatables): their entries for objects about to be freed go too.
    clear_weak_tables(m);
    sweep(L, false);
  }
  g->gc_threshold = 2 * g->total_bytes;
  if (g->gc_threshold < MIN_THRESHOLD) g->gc_threshold = MIN_THRESHOLD;
  g->collecting = false;
  run_finalizers(L, pending);
}

void gc_check(lua_State* L) {
  GlobalState* g = G(L);
  if ((g->total_bytes >= g->gc_threshold || g->gc_stress) && g->gc_paused == 0) gc_full(L);
}

void gc_free_all(lua_State* L) {
  GlobalState* g = G(L);
  // Every userdata with a finaliser gets it called before the state goes away.
  std::vector<Userdata*> pending;
  for (GCObject* o = g->all_objects; o != nullptr; o = o->gc_next) {
    if (o->tag != LUA_TUSERDATA || (o->marked & MARK_FINALIZED)) continue;
    Userdata* u = static_cast<Userdata*>(o);
    if (is_function(gc_metamethod(L, u))) {
      u->marked |= MARK_FINALIZED;
      pending.push_back(u);
    }
  }
  run_finalizers(L, pending);
  g->collecting = true;
  sweep(L, true);
  string_table_free(L);
}

GCPause::GCPause(lua_State* l) : L(l) { G(L)->gc_paused++; }
GCPause::~GCPause() { G(L)->gc_paused--; }

}  // namespace lua
