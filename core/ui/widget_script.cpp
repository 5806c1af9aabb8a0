#include "core/ui/widget_script.h"

#include <memory>

#include "core/lua/lua.h"
#include "core/script/lua_function.h"
#include "core/script/lua_stack.h"
#include "core/ui/message.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"

namespace {

TWindowScript* InstalledScript() {
  TWindowManager* manager = GetInstalledWindowManager();
  return manager ? manager->GetScript() : nullptr;
}

// "GetButtonName": answers the name kept as its upvalue.
int AnswerButtonName(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}

}  // namespace

void SetScriptReturnValue(const str& value) {
  TWindowScript* script = InstalledScript();
  if (!script) return;
  PushLuaString(script->GetState(), value);
  SetRawGlobal(script->GetState(), "gReturnValue");
}

void RunButtonCommand(const TLuaFunction& command, const str& buttonName) {
  auto message = std::make_unique<TMessage>(kCommandOnly, str("LuaAction:") + buttonName, nullptr);
  TWindowScript* script = InstalledScript();
  if (!script) return;
  lua_State* L = script->GetState();
  PushLuaString(L, buttonName);
  lua_pushcclosure(L, AnswerButtonName, 1);
  SetRawGlobal(L, "GetButtonName");
  script->ToScript(std::move(message), &command);
}
