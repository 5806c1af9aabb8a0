#include "tools/gamedata/game_kinds.h"

#include <set>
#include <string>

#include "core/lua/lua.h"
#include "game/gym/model/game_tuning.h"
#include "game/gym/model/object_kinds.h"

namespace {

const char* StyleName(TStationStyle style) {
  switch (style) {
    case TStationStyle::kShelf: return "shelf";
    case TStationStyle::kBar: return "bar";
    case TStationStyle::kCounter: return "counter";
  }
  return "?";
}

const char* UseName(TItemUse use) {
  switch (use) {
    case TItemUse::kNone: return "none";
    case TItemUse::kDrink: return "drink";
    case TItemUse::kDry: return "dry";
    case TItemUse::kBoost: return "boost";
    case TItemUse::kPowerUp: return "powerup";
  }
  return "?";
}

// The script key a tuning member is read from; null for no member. The tuning names its keys
// by index only, so the member is found by the one value it sets.
const char* TuningKeyOf(float TGameTuning::*member) {
  if (!member) return nullptr;
  TGameTuning probe{};
  probe.*member = 1.0f;
  for (size_t i = 0; i < TGameTuning::kValueCount; ++i)
    if (probe.ValueAt(i) != 0.0f) return TGameTuning::KeyOf(i);
  return nullptr;
}

// Field setters on the table at the top of the stack; a null text leaves the field nil.
void SetField(lua_State* L, const char* key) {
  // The value is on top, the table below it.
  lua_pushstring(L, key);
  lua_insert(L, -2);
  lua_settable(L, -3);
}
void SetText(lua_State* L, const char* key, const char* value) {
  if (!value) return;
  lua_pushstring(L, value);
  SetField(L, key);
}
void SetNumber(lua_State* L, const char* key, double value) {
  lua_pushnumber(L, value);
  SetField(L, key);
}
void SetFlag(lua_State* L, const char* key, bool value) {
  lua_pushboolean(L, value ? 1 : 0);
  SetField(L, key);
}

// Appends the table at the top of the stack to the list just below it.
void Append(lua_State* L, int& count) {
  lua_rawseti(L, -2, ++count);
}

void PushMachines(lua_State* L) {
  lua_newtable(L);
  int count = 0;
  for (const TMachineKindInfo& machine : AllMachineKinds()) {
    lua_newtable(L);
    SetText(L, "name", machine.name);
    SetText(L, "word", machine.word);
    SetNumber(L, "first", machine.firstNumber);
    SetNumber(L, "last", machine.lastNumber);
    SetNumber(L, "goal", machine.goal);
    Append(L, count);
  }
}

void PushStations(lua_State* L) {
  lua_newtable(L);
  int count = 0;
  for (const TStationKindInfo& station : AllStationKinds()) {
    lua_newtable(L);
    SetText(L, "name", station.name);
    SetText(L, "word", station.word);
    SetNumber(L, "first", station.firstNumber);
    SetNumber(L, "last", station.lastNumber);
    if (const TItemKindInfo* item = ItemKindInfo(station.item)) SetText(L, "item", item->name);
    SetText(L, "style", StyleName(station.style));
    if (!station.itemPlaces.empty()) SetNumber(L, "places", static_cast<double>(station.itemPlaces.size()));
    SetFlag(L, "makesItems", station.makesItems);
    SetText(L, "recycleKey", TuningKeyOf(station.recyclePoints));
    Append(L, count);
  }
}

void PushItems(lua_State* L) {
  lua_newtable(L);
  int count = 0;
  for (const TItemKindInfo& item : AllItemKinds()) {
    lua_newtable(L);
    SetText(L, "name", item.name);
    SetText(L, "word", item.word);
    SetNumber(L, "kind", item.kind);
    SetText(L, "use", UseName(item.use));
    if (const TStationKindInfo* station = StationKindOfItem(item.kind)) SetText(L, "station", station->name);
    SetText(L, "requestEvent", item.requestEvent);
    SetFlag(L, "breaksMachine", item.requestBreaksMachine);
    SetFlag(L, "mendsMachines", item.mendsMachines);
    SetText(L, "pointsKey", TuningKeyOf(item.points));
    Append(L, count);
  }
}

void PushTuningKeys(lua_State* L) {
  lua_newtable(L);
  int count = 0;
  // One key feeds two members; it is listed once.
  std::set<std::string> listed;
  for (size_t i = 0; i < TGameTuning::kValueCount; ++i) {
    const char* key = TGameTuning::KeyOf(i);
    if (!listed.insert(key).second) continue;
    lua_pushstring(L, key);
    lua_rawseti(L, -2, ++count);
  }
}

}  // namespace

void PushGymKinds(lua_State* L) {
  lua_newtable(L);
  PushMachines(L);
  SetField(L, "machines");
  PushStations(L);
  SetField(L, "stations");
  PushItems(L);
  SetField(L, "items");
  PushTuningKeys(L);
  SetField(L, "tuningKeys");
  lua_setglobal(L, "GymKinds");
}
