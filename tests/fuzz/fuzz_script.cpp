// Runs arbitrary source text as a script of the engine (TScript::DoLuaString), resumes the
// coroutine it may start, then reads the tables it left behind through the engine's value
// handles and dumps them: metamethods that fail, strict globals, coroutines that end or
// fail, all must end in log lines and fallbacks, never in a crash or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/script/lua_object_wrapper.h"
#include "core/script/lua_table.h"
#include "core/script/script.h"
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

// Reads a table the way engine code reads script data, and walks its entries.
void ReadTable(TScript& script, TLuaTable& table) {
  table.GetString("name", "");
  table.GetNumberAt(1, 0);
  table.GetBool("flag", false);
  table.GetColor("color", TColor());
  std::unique_ptr<TLuaTable> inner(table.GetTableAt(1));
  if (inner) inner->GetStringAt(1, "");

  TLuaObjectWrapper* key = nullptr;
  for (int i = 0; i < kMaxEntries; ++i) {
    std::unique_ptr<TLuaTable> value(table.Next(key));
    if (!value) break;
    value->GetString();
  }
  delete key;

  lua_State* L = script.GetState();
  lua_getglobal(L, "DumpTable");
  table.Push();
  script.RunFunction(1, 0);
  lua_settop(L, 0);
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
    for (int pass = 0; pass < 4 && script.IsScheduled(); ++pass) script.OnFire();
    lua_settop(L, 0);

    // The engine takes small allocations for granted; a script that holds on to nearly all
    // memory is beyond what the reads below are meant to survive.
    lua_setgcthreshold(L, 0);
    if (gInUse < kMemoryCap / 2) {
      const char* names[] = {"t", "a", "_G"};
      for (const char* name : names) {
        std::unique_ptr<TLuaTable> table(script.GetGlobalTable(name));
        if (table) ReadTable(script, *table);
      }
    }
  }
  if (gInUse != 0) __builtin_trap();
  return 0;
}
