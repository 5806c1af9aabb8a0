// Script tables for gym tests: a table built from its fields in a script the test already
// has, and a bare script state (base and table libraries only) for tests of code that reads
// tables straight off the stack.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/lua/standard_libs.h"
#include "core/script/lua_table.h"
#include "core/script/script.h"
#include "tests/support/log_capture.h"

namespace gym_test {

// The table "{ <fields> }" made in the script, e.g. MakeTable(script, "sName = 'Runner', nID = 3").
inline TLuaTable MakeTable(TScript& script, const std::string& fields) {
  const std::string text = "return { " + fields + " }";
  EXPECT_EQ(script.DoLuaString(text.c_str(), -1, 1), 0) << text;
  return TLuaTable(script.GetState());
}

class LuaStateTest : public testing::Test {
 protected:
  LuaStateTest() : L(lua_open()) {
    luaopen_base(L);
    luaopen_table(L);
    lua_settop(L, 0);
  }
  ~LuaStateTest() override { lua_close(L); }

  // Runs the source; a chunk that does not load or fails says why. The stack is left as found.
  void Run(const std::string& source) {
    ASSERT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "=test"), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
  }
  bool Logged(const std::string& fragment) const {
    for (const std::string& line : log_.Messages())
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

  lua_State* L;
  test_support::LogCapture log_;
};

}  // namespace gym_test
