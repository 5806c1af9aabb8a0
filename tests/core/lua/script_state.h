// A script state with the base library for runtime tests: run a snippet, read its results or
// its error message as text.
#pragma once

#include <string>
#include <string_view>

#include "core/lua/lua.h"

namespace lua_test {

class ScriptState {
 public:
  ScriptState();
  ~ScriptState();
  ScriptState(const ScriptState&) = delete;
  ScriptState& operator=(const ScriptState&) = delete;

  lua_State* L() const { return L_; }

  // Loads `source` under the chunk name "=test" and runs it; answers its results joined by ", "
  // (numbers with %.14g, strings in double quotes, wide strings as L[units], nil, true, false,
  // other values by type name), or "error: <message>" when loading or running fails.
  std::string run(std::string_view source);

  // The value at `idx` in the notation of run().
  std::string describe(int idx);

 private:
  lua_State* L_;
};

// Collects what lua_dump writes.
int write_to_string(lua_State* L, const void* p, size_t size, void* ud);

}  // namespace lua_test
