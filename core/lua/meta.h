// Metamethod lookup. Tables and userdata carry their own metatable (a new one starts with the
// per-type table of its tag); every other value's metatable is the per-type table of its type,
// and a lookup on such a value answers that per-type table itself, whatever the event.
#pragma once

#include "core/lua/state.h"

namespace lua {

// The metatable of `o` as getmetatable answers it (null for nil).
Table* metatable_of(lua_State* L, const Value* o);

// Writes the metamethod of `o` for event `e` into `out`; answers false (out nil) for none.
bool get_metamethod(lua_State* L, const Value* o, Event e, Value* out);

// A table's own event lookup with the absent-event cache (events up to EV_EQ are cached).
const Value* lookup_event(lua_State* L, Table* mt, Event e);
inline const Value* fast_event(lua_State* L, Table* mt, Event e) {
  if (mt == nullptr || (e <= EV_EQ && (mt->absent_events & (1u << e)))) return nullptr;
  return lookup_event(L, mt, e);
}

}  // namespace lua
