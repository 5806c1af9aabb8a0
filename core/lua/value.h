// How script values are held: a tagged union of 16 bytes. Numbers, booleans and light userdata
// live in the value itself; everything else points at a collectable object whose header
// (GCObject) links it into the collector's list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/lua/lua.h"

namespace lua {

// Internal tags beyond the public ones (lua.h): never seen by scripts or the native interface.
constexpr int TAG_PROTO = 10;
constexpr int TAG_UPVAL = 11;

// Header of every collectable object. `marked` holds the collector's bits (gc.h).
struct GCObject {
  GCObject* gc_next;
  uint8_t tag;
  uint8_t marked;
};

struct String;
struct Table;
struct Closure;
struct Userdata;
struct Proto;
struct UpVal;

struct Value {
  union {
    GCObject* gc;
    void* p;
    lua_Number n;
    int b;
  } v;
  int tag;

  Value() = default;
  // A value of `type_tag` with a null payload (the shared nil).
  constexpr explicit Value(int type_tag) : v{nullptr}, tag(type_tag) {}
  // Copied field by field, like the setters below write them: a whole 16-byte load of a value
  // just written as two smaller stores cannot be forwarded from those stores and stalls.
  constexpr Value(const Value& o) : v(o.v), tag(o.tag) {}
  constexpr Value& operator=(const Value& o) {
    v = o.v;
    tag = o.tag;
    return *this;
  }
};

inline bool is_nil(const Value* o) { return o->tag == LUA_TNIL; }
inline bool is_number(const Value* o) { return o->tag == LUA_TNUMBER; }
inline bool is_string(const Value* o) { return o->tag == LUA_TSTRING; }
inline bool is_wstring(const Value* o) { return o->tag == LUA_TWSTRING; }
inline bool is_table(const Value* o) { return o->tag == LUA_TTABLE; }
inline bool is_function(const Value* o) { return o->tag == LUA_TFUNCTION; }
inline bool is_boolean(const Value* o) { return o->tag == LUA_TBOOLEAN; }
inline bool is_userdata(const Value* o) { return o->tag == LUA_TUSERDATA; }
inline bool is_thread(const Value* o) { return o->tag == LUA_TTHREAD; }
inline bool is_lightuserdata(const Value* o) { return o->tag == LUA_TLIGHTUSERDATA; }
inline bool is_collectable(const Value* o) { return o->tag >= LUA_TSTRING; }
// nil and false are the only false values.
inline bool is_false(const Value* o) { return o->tag == LUA_TNIL || (o->tag == LUA_TBOOLEAN && o->v.b == 0); }

inline lua_Number num_of(const Value* o) { return o->v.n; }
inline String* str_of(const Value* o) { return reinterpret_cast<String*>(o->v.gc); }
inline Table* table_of(const Value* o) { return reinterpret_cast<Table*>(o->v.gc); }
inline Closure* closure_of(const Value* o) { return reinterpret_cast<Closure*>(o->v.gc); }
inline Userdata* udata_of(const Value* o) { return reinterpret_cast<Userdata*>(o->v.gc); }
inline lua_State* thread_of(const Value* o) { return reinterpret_cast<lua_State*>(o->v.gc); }
inline Proto* proto_of(const Value* o) { return reinterpret_cast<Proto*>(o->v.gc); }

inline void set_nil(Value* o) { o->tag = LUA_TNIL; }
inline void set_number(Value* o, lua_Number n) { o->v.n = n; o->tag = LUA_TNUMBER; }
inline void set_boolean(Value* o, bool b) { o->v.b = b ? 1 : 0; o->tag = LUA_TBOOLEAN; }
inline void set_lightuserdata(Value* o, void* p) { o->v.p = p; o->tag = LUA_TLIGHTUSERDATA; }
// Points `o` at a collectable object; the tag is the object's own (string or wide string,
// table, function, userdata, thread, prototype).
inline void set_object(Value* o, GCObject* gc) { o->v.gc = gc; o->tag = gc->tag; }
inline void set_value(Value* dst, const Value* src) { *dst = *src; }

// Shared read-only nil, answered by lookups that find nothing.
extern const Value nil_value;

// Raw equality: same type and same value, objects by identity (strings are interned).
inline bool raw_equal(const Value* a, const Value* b) {
  if (a->tag != b->tag) return false;
  switch (a->tag) {
    case LUA_TNIL: return true;
    case LUA_TNUMBER: return a->v.n == b->v.n;
    case LUA_TBOOLEAN: return a->v.b == b->v.b;
    case LUA_TLIGHTUSERDATA: return a->v.p == b->v.p;
    default: return a->v.gc == b->v.gc;
  }
}

// Names of the public types, indexed by tag (ten entries: nil to wstring).
extern const char* const type_names[10];
inline const char* type_name_of(const Value* o) { return type_names[o->tag]; }

}  // namespace lua
