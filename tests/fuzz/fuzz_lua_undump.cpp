// Feeds arbitrary bytes to the compiled-chunk loader: it must answer a function or an error,
// never crash or leak. A chunk it accepts is written out again and must load a second time to
// the same bytes, so the writer is exercised on every shape of prototype the loader lets in;
// then it runs under an instruction budget and a memory cap, so whatever code the loader's
// checks let through cannot take the interpreter outside its registers, constants or code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"

namespace {

constexpr size_t MEMORY_CAP = 64u << 20;
constexpr int INSTRUCTION_BUDGET = 20000;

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

int append(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

void stop(lua_State* L, lua_Debug*) { luaL_error(L, "budget spent"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Source text is the other fuzz target's business.
  if (size == 0 || data[0] != 27) return 0;
  lua_setdefaultallocator(capped_alloc, nullptr);
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  luaopen_base(L);
  lua_settop(L, 0);
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0) {
    std::string first;
    lua_dump(L, append, &first);
    if (luaL_loadbuffer(L, first.data(), first.size(), "=again") != 0) __builtin_trap();
    std::string second;
    lua_dump(L, append, &second);
    if (first != second) __builtin_trap();
    lua_pop(L, 1);
    lua_sethook(L, stop, LUA_MASKCOUNT, INSTRUCTION_BUDGET);
    lua_pcall(L, 0, 0, 0);
  }
  lua_close(L);
  if (in_use != 0) __builtin_trap();  // everything the state took came back
  return 0;
}
