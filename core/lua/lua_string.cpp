#include "core/lua/lua_string.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/lua/errors.h"
#include "core/lua/memory.h"
#include "core/lua/state.h"

namespace lua {

namespace {

constexpr int MIN_STRING_TABLE = 32;

template <typename Unit>
uint32_t hash_units(const Unit* s, size_t len) {
  uint32_t h = static_cast<uint32_t>(len);
  size_t step = (len >> 5) + 1;
  for (size_t i = len; i >= step; i -= step) {
    h ^= (h << 5) + (h >> 2) + static_cast<uint32_t>(static_cast<std::make_unsigned_t<Unit>>(s[i - 1]));
  }
  return h;
}

void resize_string_table(lua_State* L, int new_size) {
  GlobalState* g = G(L);
  String** buckets = mem_new_array<String*>(L, static_cast<size_t>(new_size));
  for (int i = 0; i < new_size; i++) buckets[i] = nullptr;
  for (int i = 0; i < g->strings_size; i++) {
    String* s = g->strings[i];
    while (s != nullptr) {
      String* next = s->intern_next;
      uint32_t slot = s->hash & static_cast<uint32_t>(new_size - 1);
      s->intern_next = buckets[slot];
      buckets[slot] = s;
      s = next;
    }
  }
  mem_free_array(L, g->strings, static_cast<size_t>(g->strings_size));
  g->strings = buckets;
  g->strings_size = new_size;
}

String* intern(lua_State* L, const void* units, size_t len, int tag) {
  GlobalState* g = G(L);
  const size_t unit_size = tag == LUA_TWSTRING ? 2 : 1;
  uint32_t h = tag == LUA_TWSTRING ? hash_units(static_cast<const lua_WChar*>(units), len)
                                   : hash_units(static_cast<const char*>(units), len);
  if (g->strings_size > 0) {
    for (String* s = g->strings[h & static_cast<uint32_t>(g->strings_size - 1)]; s != nullptr; s = s->intern_next) {
      if (s->tag == tag && s->len == len && s->hash == h &&
          (len == 0 || std::memcmp(s + 1, units, len * unit_size) == 0)) {
        return s;
      }
    }
  }
  if (len >= (SIZE_MAX - sizeof(String)) / unit_size - 1) run_error(L, "memory allocation error: block too big");
  size_t bytes = sizeof(String) + (len + 1) * unit_size;
  String* s = static_cast<String*>(mem_realloc(L, nullptr, 0, bytes));
  s->gc_next = nullptr;
  s->tag = static_cast<uint8_t>(tag);
  s->marked = 0;
  s->reserved = 0;
  s->hash = h;
  s->len = len;
  if (len > 0) std::memcpy(s + 1, units, len * unit_size);
  std::memset(reinterpret_cast<char*>(s + 1) + len * unit_size, 0, unit_size);
  if (g->strings_size == 0) resize_string_table(L, MIN_STRING_TABLE);
  uint32_t slot = h & static_cast<uint32_t>(g->strings_size - 1);
  s->intern_next = g->strings[slot];
  g->strings[slot] = s;
  g->strings_count++;
  if (g->strings_count > static_cast<uint32_t>(g->strings_size) && g->strings_size < (1 << 30)) {
    resize_string_table(L, g->strings_size * 2);
  }
  return s;
}

}  // namespace

String* new_string(lua_State* L, const char* s, size_t len) { return intern(L, s, len, LUA_TSTRING); }

String* new_string(lua_State* L, const char* s) { return intern(L, s, std::strlen(s), LUA_TSTRING); }

String* new_wstring(lua_State* L, const lua_WChar* s, size_t len) { return intern(L, s, len, LUA_TWSTRING); }

size_t string_gc_size(const String* s) {
  return sizeof(String) + (s->len + 1) * (s->is_wide() ? 2 : 1);
}

void string_table_free(lua_State* L) {
  GlobalState* g = G(L);
  for (int i = 0; i < g->strings_size; i++) {
    String* s = g->strings[i];
    while (s != nullptr) {
      String* next = s->intern_next;
      mem_realloc(L, s, string_gc_size(s), 0);
      s = next;
    }
  }
  mem_free_array(L, g->strings, static_cast<size_t>(g->strings_size));
  g->strings = nullptr;
  g->strings_size = 0;
  g->strings_count = 0;
}

}  // namespace lua
