// Full userdata: a block of native memory owned by the collector, with a metatable (the
// per-type table of userdata until a script or host sets another) and an environment-free
// payload. A pointer box is a userdata of odd length 1 whose payload holds one native pointer.
#pragma once

#include "core/lua/value.h"

namespace lua {

struct Userdata : GCObject {
  Table* metatable;
  size_t len;       // payload length (even, or 1 for a pointer box)

  // The payload follows the header, kept at a 16-byte boundary.
  static constexpr size_t HEADER = (sizeof(GCObject) + sizeof(Table*) + sizeof(size_t) + 15) & ~size_t{15};
  void* payload() { return reinterpret_cast<char*>(this) + HEADER; }
  bool is_pointer_box() const { return len == 1; }
};

// A new userdata with `size` payload bytes (rounded up to an even count).
Userdata* udata_new(lua_State* L, size_t size);
// A new pointer box holding `p`.
Userdata* pointer_box_new(lua_State* L, void* p);
void udata_free(lua_State* L, Userdata* u);
size_t udata_gc_size(const Userdata* u);

}  // namespace lua
