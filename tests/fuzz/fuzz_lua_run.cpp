// Compiles arbitrary source text and runs what compiles, with the base library, under an
// instruction budget and a memory cap: whatever code the compiler makes from any text, the
// interpreter, the collector and the library must answer with results or errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"

namespace {

constexpr size_t MEMORY_CAP = 64u << 20;
constexpr int INSTRUCTION_BUDGET = 50000;

size_t in_use = 0;

void* capped_alloc(void*, void* block, size_t old_size, size_t new_size, int, int) {
  if (new_size == 0) {
    in_use -= old_size;
    std::free(block);
    return nullptr;
  }
  if (new_size > old_size && in_use + (new_size - old_size) > MEMORY_CAP) return nullptr;
  void* result = std::realloc(block, new_size);
  if (result != nullptr) in_use = in_use - old_size + new_size;
  return result;
}

void stop(lua_State* L, lua_Debug*) { luaL_error(L, "budget spent"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 27) return 0;  // compiled chunks have their own target
  lua_setdefaultallocator(capped_alloc, nullptr);
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  luaopen_base(L);
  lua_settop(L, 0);
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0) {
    lua_sethook(L, stop, LUA_MASKCOUNT, INSTRUCTION_BUDGET);
    lua_pcall(L, 0, 0, 0);
  }
  lua_close(L);
  if (in_use != 0) __builtin_trap();
  return 0;
}
