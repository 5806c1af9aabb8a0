#include "game/hiscores/screen_script_call.h"

#include <set>
#include <string>

#include "core/base/log.h"
#include "core/lua/lua.h"
#include "core/script/lua_stack.h"
#include "core/ui/window_script.h"
#include "game/screens/screen_helpers.h"

namespace {

void Call(const char* name, const bool* argument) {
  TWindowScript* script = GetGameScript();
  if (!script) return;
  lua_State* L = script->GetState();
  TLuaStackGuard guard(L);
  lua_getglobal(L, name);
  if (!lua_isfunction(L, -1)) {
    static std::set<std::string> reported;
    if (reported.insert(name).second) DebugLog("ERROR: The screen script defines no function %s", name);
    return;
  }
  if (argument) lua_pushboolean(L, *argument ? 1 : 0);
  // Through the script, which knows how to call in while the screen's coroutine waits;
  // an error is logged there.
  script->RunFunction(argument ? 1 : 0, 0);
}

}  // namespace

void CallScreenFunction(const char* name) { Call(name, nullptr); }

void CallScreenFunction(const char* name, bool argument) { Call(name, &argument); }
