#include "game/gym/heroine/kesh_definition.h"

#include <cmath>

#include "core/base/log.h"
#include "core/lua/lua.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"

namespace {

double Number(lua_State* L, const char* key, const str& owner) {
  lua_pushstring(L, key);
  lua_rawget(L, -2);
  double value = 0;
  const int type = lua_type(L, -1);
  if (type == LUA_TNUMBER)
    value = lua_tonumber(L, -1);
  else if (type > 0)
    DebugLog("Kesh: \"%s\" of \"%s\" is no number", key, owner.c_str());
  lua_pop(L, 1);
  return std::isfinite(value) ? value : 0.0;
}

int Truncated(double value) {
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

}  // namespace

bool ReadKeshDefinition(lua_State* L, const str& name, TKeshDefinition* out) {
  *out = TKeshDefinition();
  if (!L) {
    DebugLog("Kesh: no script to read \"%s\" from", name.c_str());
    return false;
  }
  const int top = lua_gettop(L);
  lua_pushstring(L, "Kesh");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_istable(L, -1)) {
    DebugLog("Kesh: the table is missing (reading \"%s\")", name.c_str());
    lua_settop(L, top);
    return false;
  }
  lua_pushstring(L, name.c_str());
  lua_rawget(L, -2);
  if (!lua_istable(L, -1)) {
    DebugLog("Kesh: no entry \"%s\"", name.c_str());
    lua_settop(L, top);
    return false;
  }
  out->speed = static_cast<float>(Number(L, "nSpeed", name));
  out->speedUpgrade1 = static_cast<float>(Number(L, "nSpeedUpgrade1", name));
  out->speedUpgrade2 = static_cast<float>(Number(L, "nSpeedUpgrade2", name));
  out->upgradeCost1 = Truncated(Number(L, "nCostUpgradeLvl1", name));
  out->upgradeCost2 = Truncated(Number(L, "nCostUpgradeLvl2", name));
  out->upgradeCost3 = Truncated(Number(L, "nCostUpgradeLvl3", name));
  lua_settop(L, top);
  return true;
}

bool ReadKeshDefinition(const str& name, TKeshDefinition* out) {
  TWindowManager* manager = GetInstalledWindowManager();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  return ReadKeshDefinition(script ? script->GetState() : nullptr, name, out);
}
