#include "core/lua/meta.h"

#include "core/lua/userdata.h"

namespace lua {

Table* metatable_of(lua_State* L, const Value* o) {
  switch (o->tag) {
    case LUA_TTABLE: return table_of(o)->metatable;
    case LUA_TUSERDATA: return udata_of(o)->metatable;
    default: return o->tag < LUA_NUMTYPETABLES ? type_table(L, o->tag) : nullptr;
  }
}

const Value* lookup_event(lua_State* L, Table* mt, Event e) {
  const Value* tm = table_get_str(mt, G(L)->event_names[e]);
  if (is_nil(tm)) {
    if (e <= EV_EQ) mt->absent_events |= static_cast<uint8_t>(1u << e);
    return nullptr;
  }
  return tm;
}

bool get_metamethod(lua_State* L, const Value* o, Event e, Value* out) {
  Table* mt;
  switch (o->tag) {
    case LUA_TTABLE: mt = table_of(o)->metatable; break;
    case LUA_TUSERDATA: mt = udata_of(o)->metatable; break;
    default: {
      // Any other value: its per-type table stands for every metamethod.
      Table* t = o->tag < LUA_NUMTYPETABLES ? type_table(L, o->tag) : nullptr;
      if (t == nullptr) {
        set_nil(out);
        return false;
      }
      set_object(out, t);
      return true;
    }
  }
  const Value* tm = fast_event(L, mt, e);
  if (tm == nullptr) {
    set_nil(out);
    return false;
  }
  *out = *tm;
  return true;
}

}  // namespace lua
