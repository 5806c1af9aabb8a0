#pragma once
// Window messages on the script side. A message handed to the window script becomes a
// pointer box with the message metatable (fields "type" and "name"); the script then owns
// it and its collection deletes it. A script that posts a message object sends a
// TLuaMessageWrapper, which keeps that object alive while the engine carries it.

#include <memory>

#include "core/lua/lua.h"
#include "core/script/lua_object_wrapper.h"
#include "core/ui/message.h"

// The registry key of the message metatable.
constexpr const char* kMessageMetatableKey = "qzMessageMetatable";

// Stores the message metatable (__gc, __index) in the state's registry.
void InstallMessageMetatable(lua_State* L);

// Pushes the message as a message object; the script owns it from now on.
void PushLuaMessage(lua_State* L, std::unique_ptr<TMessage> message);

// The message of the message object at the index; null for any other value.
TMessage* ToMessage(lua_State* L, int index);

// A handle on one script value of the window script's state.
class TLuaMessage : public TLuaObjectWrapper {
 public:
  explicit TLuaMessage(lua_State* L) : TLuaObjectWrapper(L) {}
};

class TLuaMessageWrapper : public TMessage {
 public:
  static const void* ClassId();

  // Takes the value on top of the stack and pops it; when it is a message object, its
  // code, name and target are copied. Any other value gives code 0, name "", no target.
  explicit TLuaMessageWrapper(lua_State* L);

  const char* GetClassName() const override { return "TLuaMessageWrapper"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassId() || TMessage::IsKindOf(classId);
  }

  // The message inside the wrapped object; this wrapper when it wraps no message object.
  TMessage* GetMessage() override;
  // Pushes the wrapped value.
  void PushLuaObject() const { luaObject_.Push(); }
  void PushLuaObject(lua_State* thread) const { luaObject_.Push(thread); }

 private:
  TLuaMessage luaObject_;
};
