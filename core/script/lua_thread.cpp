#include "core/script/lua_thread.h"

#include "core/script/lua_object_wrapper.h"

TLuaThread::TLuaThread(lua_State* parent) : anchor_(nullptr), thread_(lua_newthread(parent)) {
  anchor_ = new TLuaObjectWrapper(parent);  // pops the thread pushed by lua_newthread
}

TLuaThread::~TLuaThread() { delete anchor_; }
