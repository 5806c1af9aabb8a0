#include "game/hiscores/script_globals_lease.h"

#include "core/script/lua_object_wrapper.h"
#include "core/script/lua_stack.h"
#include "game/screens/screen_helpers.h"

TScriptGlobalsLease::TScriptGlobalsLease() : L_(GetGameScriptState()) {}

void TScriptGlobalsLease::Keep(const char* name) {
  for (const Kept& kept : kept_)
    if (kept.name == str(name)) return;  // the first value seen is the one to restore
  TLuaStackGuard guard(L_);
  lua_getglobal(L_, name);
  Kept kept{str(name), nullptr};
  if (lua_isnil(L_, -1))
    lua_pop(L_, 1);
  else
    kept.value = std::make_unique<TLuaObjectWrapper>(L_);  // takes the value off the stack
  kept_.push_back(std::move(kept));
}

TScriptGlobalsLease::~TScriptGlobalsLease() {
  if (!L_) return;
  if (GetGameScriptState() != L_) {
    // The script state went first (a shutdown out of order): its values went with it, so
    // the kept references must not be released into it.
    for (Kept& kept : kept_) (void)kept.value.release();
    return;
  }
  // Newest first, so a name kept twice ends with its oldest value.
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    TLuaStackGuard guard(L_);
    lua_pushstring(L_, it->name.c_str());
    if (it->value)
      it->value->Push();
    else
      lua_pushnil(L_);
    lua_settable(L_, LUA_GLOBALSINDEX);
  }
}
