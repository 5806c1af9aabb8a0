#include "core/script/lua_stack.h"

#include <cstring>
#include <exception>

str GetLuaString(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return str("");
  const char* text = lua_tostring(L, index);
  return str(text ? text : "");
}

void PushLuaString(lua_State* L, const str& text) {
  lua_pushlstring(L, text.c_str(), std::strlen(text.c_str()));
}

void LuaStackRestore(lua_State* L, int height) { lua_settop(L, height); }

TLuaStackGuard::TLuaStackGuard(lua_State* L)
    : L_(L), height_(lua_gettop(L)), exceptionsOnEntry_(std::uncaught_exceptions()) {}

TLuaStackGuard::~TLuaStackGuard() {
  if (std::uncaught_exceptions() > exceptionsOnEntry_) return;
  LuaStackRestore(L_, height_);
}
