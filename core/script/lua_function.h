// A handle on a script function kept for a later call (window styles, button actions,
// closures handed out by scripts). Push it, push the arguments, then call it through the
// owning script (TScript::RunFunction) so errors are reported.
#pragma once

#include "core/script/lua_object_wrapper.h"

class TLuaFunction : public TLuaObjectWrapper {
 public:
  // Takes the value on top of the stack (normally a function) and pops it.
  explicit TLuaFunction(lua_State* L) : TLuaObjectWrapper(L) {}
};
