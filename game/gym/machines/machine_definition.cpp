#include "game/gym/machines/machine_definition.h"

#include <cmath>
#include <cstdint>

#include "core/base/log.h"
#include "core/lua/lua.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"

namespace {

// Pushes t[key] of the table at `table` without metamethods: data tables hold plain values.
void PushField(lua_State* L, int table, const char* key) {
  lua_pushstring(L, key);
  lua_rawget(L, table < 0 ? table - 1 : table);
}

double NumberField(lua_State* L, int table, const char* key, const str& owner) {
  PushField(L, table, key);
  double value = 0;
  const int type = lua_type(L, -1);
  if (type == LUA_TNUMBER)
    value = lua_tonumber(L, -1);
  else if (type > 0)
    DebugLog("Machines: \"%s\" of \"%s\" is no number", key, owner.c_str());
  lua_pop(L, 1);
  return value;
}

str StringField(lua_State* L, int table, const char* key, const str& owner) {
  PushField(L, table, key);
  str value;
  const int type = lua_type(L, -1);
  if (type == LUA_TSTRING)
    value = lua_tostring(L, -1);
  else if (type > 0)
    DebugLog("Machines: \"%s\" of \"%s\" is no text", key, owner.c_str());
  lua_pop(L, 1);
  return value;
}

}  // namespace

int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int>(value);
}

int UpgradeDigitOf(const str& name) {
  const int length = name.length();
  if (length == 0) return 0;
  return name.Substr(length - 1).ToInt();
}

str WithLastCharacter(const str& name, const str& replacement) {
  const int length = name.length();
  if (length == 0) return name;
  return name.Substr(0, length - 1) + replacement;
}

str DefinitionNameOf(const str& name) {
  const int length = name.length();
  if (length > 0 && name.CharAt(length - 1) == '0') return WithLastCharacter(name, "1");
  return name;
}

bool ReadMachineDefinition(lua_State* L, const str& name, TMachineDefinition* out) {
  *out = TMachineDefinition();
  if (!L) {
    DebugLog("Machines: no script to read \"%s\" from", name.c_str());
    return false;
  }
  const int top = lua_gettop(L);
  lua_pushstring(L, "Machines");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_istable(L, -1)) {
    DebugLog("Machines: the table is missing (reading \"%s\")", name.c_str());
    lua_settop(L, top);
    return false;
  }
  PushField(L, -1, name.c_str());
  if (!lua_istable(L, -1)) {
    DebugLog("Machines: no entry \"%s\"", name.c_str());
    lua_settop(L, top);
    return false;
  }
  out->assetPath = StringField(L, -1, "sAssetPath", name);
  out->kindNumber = TruncateToInt(NumberField(L, -1, "nID", name));
  out->workOutType = TruncateToInt(NumberField(L, -1, "nWorkOutType", name));
  out->modifier = static_cast<float>(NumberField(L, -1, "fModifierLvl", name));
  out->cost = TruncateToInt(NumberField(L, -1, "nCost", name));
  out->actionTime = static_cast<float>(NumberField(L, -1, "nTimeAction", name));
  out->goalUnit = static_cast<float>(NumberField(L, -1, "nGoalUnit", name));
  out->numberUnit = TruncateToInt(NumberField(L, -1, "nNumberUnit", name));
  lua_settop(L, top);
  return true;
}

bool ReadMachineDefinition(const str& name, TMachineDefinition* out) {
  TWindowManager* manager = GetInstalledWindowManager();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  return ReadMachineDefinition(script ? script->GetState() : nullptr, name, out);
}

bool ReadGymObjectEntry(lua_State* L, int index, TGymObjectEntry* out) {
  *out = TGymObjectEntry();
  if (!L || !lua_istable(L, index)) return false;
  const int top = lua_gettop(L);
  const int table = index < 0 ? top + 1 + index : index;
  out->name = StringField(L, table, "sName", str("level entry"));
  out->column = TruncateToInt(NumberField(L, table, "nColumn", out->name));
  out->row = TruncateToInt(NumberField(L, table, "nRow", out->name));
  lua_settop(L, top);
  return true;
}
