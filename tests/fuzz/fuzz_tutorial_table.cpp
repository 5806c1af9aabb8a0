// Runs arbitrary source text (under an instruction budget) as the game's data script, then
// reads the tutorial of a few levels from whatever "tutorial" table it left: any shape, any
// value type, any count must read as steps or as logged, left-out faults.
#include <cstddef>
#include <cstdint>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/lua/standard_libs.h"
#include "game/gym/tutorial/tutorial_script.h"

namespace {

constexpr int INSTRUCTION_BUDGET = 20000;

void stop(lua_State* L, lua_Debug*) { luaL_error(L, "budget spent"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 27) return 0;  // compiled chunks are not data scripts
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  luaopen_base(L);
  luaopen_table(L);
  lua_settop(L, 0);
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "=tutorial") == 0) {
    lua_sethook(L, stop, LUA_MASKCOUNT, INSTRUCTION_BUDGET);
    lua_pcall(L, 0, 0, 0);
    lua_sethook(L, nullptr, 0, 0);
  }
  lua_settop(L, 0);
  for (int venue = 0; venue <= 2; ++venue)
    for (int level = 0; level <= 3; ++level) {
      TTutorialScript script;
      ReadTutorialScript(L, venue, level, &script);
      for (const TTutorialStep& step : script.steps)
        for (const TTutorialInstruction& in : step.instructions) tutorial_names::CommandName(in.command);
    }
  lua_close(L);
  return 0;
}
