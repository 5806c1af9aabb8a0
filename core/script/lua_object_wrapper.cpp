#include "core/script/lua_object_wrapper.h"

#include "core/script/lua_stack.h"

TLuaObjectWrapper::TLuaObjectWrapper(lua_State* L) : L_(L) {
  // Stack: value -> key, value -> (stored)
  lua_pushlightuserdata(L_, this);
  lua_insert(L_, -2);
  lua_rawset(L_, LUA_REGISTRYINDEX);
}

TLuaObjectWrapper::~TLuaObjectWrapper() {
  TLuaStackGuard guard(L_);
  lua_pushlightuserdata(L_, this);
  lua_pushnil(L_);
  lua_rawset(L_, LUA_REGISTRYINDEX);
}

void TLuaObjectWrapper::Push() const { Push(L_); }

void TLuaObjectWrapper::Push(lua_State* thread) const {
  lua_pushlightuserdata(thread, const_cast<TLuaObjectWrapper*>(this));
  lua_rawget(thread, LUA_REGISTRYINDEX);
}

str TLuaObjectWrapper::GetString() const {
  TLuaStackGuard guard(L_);
  Push();
  return GetLuaString(L_, -1);
}
