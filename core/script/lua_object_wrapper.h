// A native handle that keeps one script value alive. The value lives in the state's
// registry under a light-userdata key equal to the handle's own address, so a handle can be
// neither copied nor moved, and no two handles share an entry. Delete a handle before its
// state is closed.
#pragma once

#include "core/base/str.h"
#include "core/lua/lua.h"

class TLuaObjectWrapper {
 public:
  // Takes the value on top of the stack and pops it.
  explicit TLuaObjectWrapper(lua_State* L);
  // Releases the value (it is collected once nothing else holds it).
  virtual ~TLuaObjectWrapper();
  TLuaObjectWrapper(const TLuaObjectWrapper&) = delete;
  TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;

  // Pushes the value.
  void Push() const;
  // Pushes the value on another thread of the same state (threads share the registry).
  void Push(lua_State* thread) const;
  // The value as text; empty for values that are neither strings nor numbers.
  str GetString() const;

  lua_State* GetState() const { return L_; }

 protected:
  lua_State* L_;
};
