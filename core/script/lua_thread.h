// TLuaThread: a coroutine thread made on a script state and kept alive (anchored in the
// registry) until the object is deleted. Scripts that run on another script's state own one.
#pragma once

#include "core/lua/lua.h"

class TLuaObjectWrapper;

class TLuaThread {
 public:
  explicit TLuaThread(lua_State* parent);
  virtual ~TLuaThread();
  TLuaThread(const TLuaThread&) = delete;
  TLuaThread& operator=(const TLuaThread&) = delete;

  lua_State* GetState() const { return thread_; }

 private:
  TLuaObjectWrapper* anchor_;
  lua_State* thread_;
};
