#include "core/ui/lua_message.h"

#include "core/script/lua_stack.h"

namespace {

void PushMessageMetatable(lua_State* L) {
  lua_pushstring(L, kMessageMetatableKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// True when the value at the index is a full userdata carrying the message metatable.
// Other userdata never pass for a message: their pointer is not a TMessage.
bool IsMessageObject(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA) return false;
  if (!lua_getmetatable(L, index)) return false;
  PushMessageMetatable(L);
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same;
}

int CollectMessage(lua_State* L) {
  if (IsMessageObject(L, 1)) delete static_cast<TMessage*>(lua_touserdata(L, 1));
  return 0;
}

int IndexMessage(lua_State* L) {
  if (!IsMessageObject(L, 1)) return 0;
  const TMessage* message = static_cast<TMessage*>(lua_touserdata(L, 1));
  const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "";
  const str field(key);
  if (field == "type") {
    lua_pushnumber(L, message->GetType());
  } else if (field == "name") {
    PushLuaString(L, message->GetName());
  } else {
    lua_pushnil(L);
  }
  return 1;
}

}  // namespace

void InstallMessageMetatable(lua_State* L) {
  TLuaStackGuard guard(L);
  lua_pushstring(L, kMessageMetatableKey);
  lua_newtable(L);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, &CollectMessage);
  lua_rawset(L, -3);
  lua_pushstring(L, "__index");
  lua_pushcfunction(L, &IndexMessage);
  lua_rawset(L, -3);
  // Scripts get no hold on the metatable: calling its __gc by hand would delete a message
  // that the collector deletes again later.
  lua_pushstring(L, "__metatable");
  lua_pushboolean(L, 0);
  lua_rawset(L, -3);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void PushLuaMessage(lua_State* L, std::unique_ptr<TMessage> message) {
  lua_pushpointerbox(L, message.get());
  PushMessageMetatable(L);
  lua_setmetatable(L, -2);
  // Only now does the box's __gc answer for it; a Lua error above leaves it with us.
  (void)message.release();
}

TMessage* ToMessage(lua_State* L, int index) {
  return IsMessageObject(L, index) ? static_cast<TMessage*>(lua_touserdata(L, index)) : nullptr;
}

const void* TLuaMessageWrapper::ClassId() { return reinterpret_cast<const void*>(&TLuaMessageWrapper::ClassId); }

// The member handle pops the value; it is read back through the handle to copy its fields.
TLuaMessageWrapper::TLuaMessageWrapper(lua_State* L) : TMessage(kGeneric, str(""), nullptr), luaObject_(L) {
  TLuaStackGuard guard(L);
  luaObject_.Push();
  if (const TMessage* message = ToMessage(L, -1)) {
    SetType(message->GetType());
    SetName(message->GetName());
    SetTarget(message->GetTarget());
  }
}

TMessage* TLuaMessageWrapper::GetMessage() {
  lua_State* L = luaObject_.GetState();
  TLuaStackGuard guard(L);
  luaObject_.Push();
  TMessage* message = ToMessage(L, -1);
  return message ? message : this;
}
