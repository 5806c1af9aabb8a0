// Strings and wide strings. Every string is interned in the state's string table, so equal
// strings are one object and compare by identity. A narrow string holds bytes, a wide string
// 16-bit units; both keep a terminating zero after their contents. A wide string never equals
// a narrow one (their tags differ even when their bytes would agree).
#pragma once

#include "core/lua/value.h"

namespace lua {

struct String : GCObject {
  uint8_t reserved;    // the lexer's reserved-word number (1-based), 0 for any other string
  uint32_t hash;
  size_t len;          // bytes of a narrow string, units of a wide one
  String* intern_next; // chain of the string table's bucket

  const char* data() const { return reinterpret_cast<const char*>(this + 1); }
  char* data() { return reinterpret_cast<char*>(this + 1); }
  const lua_WChar* wdata() const { return reinterpret_cast<const lua_WChar*>(this + 1); }
  lua_WChar* wdata() { return reinterpret_cast<lua_WChar*>(this + 1); }
  bool is_wide() const { return tag == LUA_TWSTRING; }
};

// The interned narrow string of `len` bytes (which may hold zero bytes).
String* new_string(lua_State* L, const char* s, size_t len);
// The interned narrow string of a zero-terminated text.
String* new_string(lua_State* L, const char* s);
// The interned wide string of `len` units.
String* new_wstring(lua_State* L, const lua_WChar* s, size_t len);

// Bytes the collector counts for a string object.
size_t string_gc_size(const String* s);

// Frees every string (state close).
void string_table_free(lua_State* L);

inline void set_string(Value* o, String* s) { set_object(o, s); }

}  // namespace lua
