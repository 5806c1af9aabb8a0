#include "game/gym/model/script_tables.h"

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"

TLuaTable* ReadGlobalTable(lua_State* L, const char* name) {
  if (!L) return nullptr;
  lua_getglobal(L, name);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return nullptr;
  }
  return new TLuaTable(L);
}

std::vector<TTableEntry> TableEntries(const TLuaTable* table) {
  std::vector<TTableEntry> entries;
  if (!table) return entries;
  TLuaObjectWrapper* key = nullptr;
  while (TLuaTable* value = table->Next(key)) {
    TTableEntry entry;
    entry.value.reset(value);
    // Next deletes the key it is given, so the walk keeps its own copy of each key.
    key->Push();
    entry.key = std::make_unique<TLuaObjectWrapper>(key->GetState());
    entries.push_back(std::move(entry));
  }
  return entries;
}

int ArrayLength(const TLuaTable* table) {
  if (!table) return 0;
  lua_State* L = table->GetState();
  table->Push();
  const int n = luaL_getn(L, -1);
  lua_pop(L, 1);
  return n;
}
