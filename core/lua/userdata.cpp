#include "core/lua/userdata.h"

#include <cstring>

#include "core/lua/gc.h"
#include "core/lua/memory.h"
#include "core/lua/state.h"

namespace lua {

static_assert(Userdata::HEADER >= sizeof(Userdata), "the payload must not overlap the header");

namespace {

size_t allocated_payload(size_t len) {
  // A pointer box stores a whole pointer whatever its nominal length.
  return len < sizeof(void*) ? sizeof(void*) : len;
}

Userdata* make(lua_State* L, size_t len) {
  size_t bytes = Userdata::HEADER + allocated_payload(len);
  Userdata* u = static_cast<Userdata*>(mem_realloc(L, nullptr, 0, bytes));
  u->metatable = type_table(L, LUA_TUSERDATA);
  u->len = len;
  gc_link(L, u, LUA_TUSERDATA);
  G(L)->userdata++;
  return u;
}

}  // namespace

Userdata* udata_new(lua_State* L, size_t size) {
  size_t len = (size + 1) & ~static_cast<size_t>(1);
  if (len < size) len = size;  // overflow: let the allocator refuse it
  Userdata* u = make(L, len);
  return u;
}

Userdata* pointer_box_new(lua_State* L, void* p) {
  Userdata* u = make(L, 1);
  std::memcpy(u->payload(), &p, sizeof(p));
  return u;
}

void udata_free(lua_State* L, Userdata* u) {
  G(L)->userdata--;
  mem_realloc(L, u, udata_gc_size(u), 0);
}

size_t udata_gc_size(const Userdata* u) { return Userdata::HEADER + allocated_payload(u->len); }

}  // namespace lua
