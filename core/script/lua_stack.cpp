#include "core/script/lua_stack.h"

#include <cstring>
#include <exception>

#include "core/base/log.h"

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

bool LuaRaiseOrReport(lua_State* L) {
  lua_Debug frame;
  const bool callRunning = lua_getstack(L, 0, &frame) != 0 && !lua_isyielded(L);
  if (callRunning) lua_error(L);
  DebugLog("Lua error: %s", GetLuaString(L, -1).c_str());
  lua_pop(L, 1);
  return false;
}

void GetRawGlobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_rawget(L, LUA_GLOBALSINDEX);
}

void SetRawGlobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

int CallWithAlert(lua_State* L, int nargs, int nresults) {
  const int handler = lua_gettop(L) - nargs;
  GetRawGlobal(L, "_ALERT");
  lua_insert(L, handler);
  const int status = lua_pcall(L, nargs, nresults, handler);
  lua_remove(L, handler);
  return status;
}
