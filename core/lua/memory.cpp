#include "core/lua/memory.h"

#include "core/lua/errors.h"
#include "core/lua/state.h"

namespace lua {

namespace {
constexpr size_t BLOCK_TOO_BIG = 4294967293u;
constexpr size_t MIN_SCRATCH = 32;
}  // namespace

void* mem_realloc(lua_State* L, void* block, size_t old_size, size_t new_size) {
  GlobalState* g = G(L);
  if (new_size >= BLOCK_TOO_BIG) run_error(L, "memory allocation error: block too big");
  void* result = g->alloc(g->alloc_ud, block, old_size, new_size, 0, L->alloc_flag);
  if (result == nullptr && new_size > 0) memory_error(L);
  g->total_bytes = g->total_bytes - old_size + new_size;
  return new_size > 0 ? result : nullptr;
}

void grow_array_failed(lua_State* L, const char* what) {
  push_fstring(L, "too many %s", what);
  throw_status(L, LUA_ERRSYNTAX);
}

char* scratch_reserve(lua_State* L, ScratchBuffer* b, size_t n) {
  if (n > b->size) {
    size_t new_size = n < MIN_SCRATCH ? MIN_SCRATCH : n;
    // The flag tells a host allocator this block is a growing scratch area.
    L->alloc_flag = 1;
    try {
      b->data = static_cast<char*>(mem_realloc(L, b->data, b->size, new_size));
    } catch (...) {
      L->alloc_flag = 0;
      throw;
    }
    L->alloc_flag = 0;
    b->size = new_size;
  }
  return b->data;
}

void scratch_free(lua_State* L, ScratchBuffer* b) {
  if (b->data != nullptr) mem_realloc(L, b->data, b->size, 0);
  b->data = nullptr;
  b->size = 0;
}

}  // namespace lua
