#pragma once
// Reading the level's script tables: a global table by name, and a table's pairs in its
// traversal order.

#include <memory>
#include <vector>

#include "core/script/lua_table.h"

// A new handle on the global table, or null when the global is not a table.
TLuaTable* ReadGlobalTable(lua_State* L, const char* name);

// One pair of a walked table. The value handle holds any kind of value: a table's fields
// read through it, a string or number through GetString.
struct TTableEntry {
  std::unique_ptr<TLuaObjectWrapper> key;
  std::unique_ptr<TLuaTable> value;
};
std::vector<TTableEntry> TableEntries(const TLuaTable* table);
// The length of the table's array part (1..n), 0 for null.
int ArrayLength(const TLuaTable* table);
