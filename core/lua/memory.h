// Every block the script language allocates goes through the state's allocator (lua.h), so the
// collector can count it and a host can supply its own. A failed allocation raises the memory
// error; a request of 4294967293 bytes or more raises "memory allocation error: block too big".
#pragma once

#include <cstddef>

#include "core/lua/value.h"

namespace lua {

// Resizes `block` from `old_size` to `new_size` bytes (0 releases it; null with 0 old size
// allocates). Counts the change in the collector's total.
void* mem_realloc(lua_State* L, void* block, size_t old_size, size_t new_size);

template <typename T>
T* mem_new_array(lua_State* L, size_t n) {
  return static_cast<T*>(mem_realloc(L, nullptr, 0, n * sizeof(T)));
}
template <typename T>
void mem_free_array(lua_State* L, T* block, size_t n) {
  mem_realloc(L, block, n * sizeof(T), 0);
}
template <typename T>
void mem_resize_array(lua_State* L, T*& block, int old_n, int new_n) {
  block = static_cast<T*>(mem_realloc(L, block, static_cast<size_t>(old_n) * sizeof(T),
                                      static_cast<size_t>(new_n) * sizeof(T)));
}

// Grows `block` (whose allocated length is `size`) so that index `needed` fits: doubles it, at
// least 4, at most `limit`. Past the limit raises the syntax error "too many <what>".
void grow_array_failed(lua_State* L, const char* what);
template <typename T>
void mem_grow_array(lua_State* L, T*& block, int needed, int& size, int limit, const char* what) {
  if (needed < size) return;
  if (size >= limit) grow_array_failed(L, what);
  int new_size = size < 2 ? 4 : size * 2;
  if (new_size > limit) new_size = limit;
  if (new_size <= needed) new_size = needed + 1;
  mem_resize_array(L, block, size, new_size);
  size = new_size;
}

// A growable scratch area (the lexer's token text, the concatenation buffer). It never shrinks
// and holds at least 32 bytes once used; while it grows the thread's allocation flag is 1.
struct ScratchBuffer {
  char* data = nullptr;
  size_t size = 0;
};
// Makes room for at least `n` bytes and answers the area.
char* scratch_reserve(lua_State* L, ScratchBuffer* b, size_t n);
void scratch_free(lua_State* L, ScratchBuffer* b);

}  // namespace lua
