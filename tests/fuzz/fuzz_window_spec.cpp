// Runs arbitrary text as a window spec table script (under an instruction budget), then
// builds a small window tree from what it left in "spec": styles, layout codes, fitting and
// message objects must answer with values, defaults or log lines, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/script/lua_function.h"
#include "core/script/lua_table.h"
#include "core/ui/lua_message.h"
#include "core/ui/window.h"
#include "core/ui/window_style.h"

namespace {

constexpr int kInstructionBudget = 20000;

void Stop(lua_State* L, lua_Debug*) { luaL_error(L, "budget spent"); }

void ReadEverything(TWindowStyle& style) {
  const char* keys[] = {"name", "x", "y", "w", "h", "align", "fit", "font", "graphics", "command", "parent"};
  for (const char* key : keys) {
    style.GetNumber(key, 1.5);
    style.GetInt(key, 7);
    style.GetString(key, str("d"));
    style.GetBool(key, true);
    style.GetColor(key, TColor(1, 1, 1, 1));
    delete style.GetTable(key);
    delete style.GetFunction(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 27) return 0;  // compiled chunks have their own target
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  luaopen_base(L);
  lua_settop(L, 0);
  InstallMessageMetatable(L);
  PushLuaMessage(L, std::make_unique<TMessage>(kButtonPress, str("ok"), nullptr));
  lua_setglobal(L, "message");
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0) {
    lua_sethook(L, Stop, LUA_MASKCOUNT, kInstructionBudget);
    lua_pcall(L, 0, 0, 0);
  }
  lua_settop(L, 0);
  {
    lua_getglobal(L, "spec");
    TLuaTable spec(L);
    TWindowStyle style(spec);
    TWindow parent;
    parent.SetSize(800, 600);
    TWindow* window = AddChildWindow(parent, std::make_unique<TWindow>());
    window->Init(style);
    TWindow* child = AddChildWindow(*window, std::make_unique<TWindow>());
    child->Init(style);
    child->FinishInit(style);
    window->FinishInit(style);
    ReadEverything(style);

    lua_getglobal(L, "spec");
    TLuaMessageWrapper wrapper(L);
    wrapper.GetMessage();
  }
  lua_close(L);
  return 0;
}
