// Runs arbitrary source text (under an instruction budget) as the game's data script, then
// reads every entry its "Machines" table ends up holding the way machines, stations and
// showers read their definitions, and every table value as a level's object entry: values
// of any type, any size or none at all must read as a definition or a logged refusal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "game/gym/machines/machine_definition.h"

namespace {

constexpr int INSTRUCTION_BUDGET = 20000;

void stop(lua_State* L, lua_Debug*) { luaL_error(L, "budget spent"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 27) return 0;  // compiled chunks are not data scripts
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  luaopen_base(L);
  lua_settop(L, 0);
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "=machines") == 0) {
    lua_sethook(L, stop, LUA_MASKCOUNT, INSTRUCTION_BUDGET);
    lua_pcall(L, 0, 0, 0);
    lua_sethook(L, nullptr, 0, 0);
  }
  lua_settop(L, 0);

  // The names the table holds, plus the upgrade-digit forms of each.
  std::vector<str> names = {str("A1"), str("A0"), str("A9"), str("")};
  lua_pushstring(L, "Machines");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_istable(L, 1)) {
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
      if (lua_type(L, -2) == LUA_TSTRING) names.push_back(str(lua_tostring(L, -2)));
      TGymObjectEntry entry;
      ReadGymObjectEntry(L, -1, &entry);
      lua_pop(L, 1);
    }
  }
  lua_settop(L, 0);

  for (const str& name : names) {
    TMachineDefinition definition;
    ReadMachineDefinition(L, name, &definition);
    ReadMachineDefinition(L, DefinitionNameOf(name), &definition);
    UpgradeDigitOf(name);
    WithLastCharacter(name, "2");
  }
  lua_close(L);
  return 0;
}
