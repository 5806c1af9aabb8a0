// Feeds arbitrary bytes to the compiled-chunk loader: it must answer a function or an error,
// never crash or leak. A chunk it accepts is written out again and must load a second time to
// the same bytes, so the writer is exercised on every shape of prototype the loader lets in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"

namespace {

int append(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Source text is the other fuzz target's business.
  if (size == 0 || data[0] != 27) return 0;
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "=fuzz") == 0) {
    std::string first;
    lua_dump(L, append, &first);
    lua_pop(L, 1);
    if (luaL_loadbuffer(L, first.data(), first.size(), "=again") != 0) __builtin_trap();
    std::string second;
    lua_dump(L, append, &second);
    if (first != second) __builtin_trap();
  }
  lua_close(L);
  return 0;
}
