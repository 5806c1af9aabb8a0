// Runs arbitrary text as a script and reads what it leaves in "Customers" and
// "CustomerEntry" the way the level reads customer types and level entries: values of any
// type, huge or NaN numbers and odd keys must give defaults, never a crash or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/script/lua_object_wrapper.h"
#include "core/script/lua_table.h"
#include "core/script/script.h"
#include "game/gym/customers/customer_definition.h"
#include "platform/headless/headless_os.h"

namespace {

constexpr size_t kMemoryCap = 64u << 20;
constexpr int kInstructionBudget = 50000;
constexpr int kMaxEntries = 32;

size_t gInUse = 0;

void* CappedAlloc(void*, void* block, size_t oldSize, size_t newSize, int, int) {
  if (newSize == 0) {
    gInUse -= oldSize;
    std::free(block);
    return nullptr;
  }
  if (newSize > oldSize && gInUse + (newSize - oldSize) > kMemoryCap) return nullptr;
  void* result = std::realloc(block, newSize);
  if (result != nullptr) gInUse = gInUse - oldSize + newSize;
  return result;
}

void Stop(lua_State* L, lua_Debug*) { luaL_error(L, "budget spent"); }

void InstallServicesOnce() {
  static bool installed = [] {
    platform::Service<platform::Os>::Install(new platform::HeadlessOs());
    return true;
  }();
  (void)installed;
}

// Every value of the table is read both as a type and as a level entry.
void ReadEntries(TLuaTable& table) {
  TLuaObjectWrapper* key = nullptr;
  for (int i = 0; i < kMaxEntries; ++i) {
    std::unique_ptr<TLuaTable> value(table.Next(key));
    if (!value) break;
    lua_State* L = value->GetState();
    value->Push();
    const bool isTable = lua_istable(L, -1);
    lua_pop(L, 1);
    if (!isTable) continue;
    const TCustomerDefinition definition = ReadCustomerDefinition(*value);
    const TCustomerEntry entry = ReadCustomerEntry(*value);
    if (definition.goals.size() != 3 || entry.requestAt[kItemTowel].size() != 3) __builtin_trap();
  }
  delete key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 27) return 0;  // compiled chunks have their own target
  InstallServicesOnce();
  lua_setdefaultallocator(CappedAlloc, nullptr);
  {
    TScript script;
    lua_State* L = script.GetState();
    lua_sethook(L, Stop, LUA_MASKCOUNT, kInstructionBudget);
    script.DoLuaString(reinterpret_cast<const char*>(data), static_cast<int>(size), 0);
    lua_settop(L, 0);
    lua_setgcthreshold(L, 0);
    if (gInUse < kMemoryCap / 2) {
      for (const char* name : {"Customers", "CustomerEntry"}) {
        std::unique_ptr<TLuaTable> table(script.GetGlobalTable(name));
        if (table) ReadEntries(*table);
      }
    }
  }
  if (gInUse != 0) __builtin_trap();
  return 0;
}
