#include "tests/core/lua/script_state.h"

#include <cstdio>

#include "core/lua/lauxlib.h"
#include "core/lua/lualib.h"

namespace lua_test {

ScriptState::ScriptState() : L_(lua_open()) { luaopen_base(L_); }

ScriptState::~ScriptState() { lua_close(L_); }

std::string ScriptState::describe(int idx) {
  switch (lua_type(L_, idx)) {
    case LUA_TNIL: return "nil";
    case LUA_TBOOLEAN: return lua_toboolean(L_, idx) ? "true" : "false";
    case LUA_TNUMBER: {
      char text[40];
      std::snprintf(text, sizeof(text), "%.14g", lua_tonumber(L_, idx));
      return text;
    }
    case LUA_TSTRING: return "\"" + std::string(lua_tostring(L_, idx), lua_strlen(L_, idx)) + "\"";
    case LUA_TWSTRING: {
      const lua_WChar* units = lua_towstring(L_, idx);
      size_t n = lua_strlen(L_, idx);
      std::string out = "L[";
      for (size_t i = 0; i < n; i++) {
        if (i > 0) out += ",";
        out += std::to_string(units[i]);
      }
      return out + "]";
    }
    default: return lua_typename(L_, lua_type(L_, idx));
  }
}

std::string ScriptState::run(std::string_view source) {
  int base = lua_gettop(L_);
  int status = luaL_loadbuffer(L_, source.data(), source.size(), "=test");
  if (status == 0) status = lua_pcall(L_, 0, LUA_MULTRET, 0);
  std::string out;
  if (status != 0) {
    const char* msg = lua_tostring(L_, -1);
    out = "error: " + (msg != nullptr ? std::string(msg) : describe(-1));
  } else {
    for (int i = base + 1; i <= lua_gettop(L_); i++) {
      if (i > base + 1) out += ", ";
      out += describe(i);
    }
  }
  lua_settop(L_, base);
  return out;
}

int write_to_string(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

}  // namespace lua_test
