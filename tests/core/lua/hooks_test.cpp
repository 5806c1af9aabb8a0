// Debug hooks and the debug parts of the native interface: count, line, call and return
// events, local variables and upvalues.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lua/lauxlib.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptState;

std::vector<std::string> events;

void record_hook(lua_State* L, lua_Debug* ar) {
  switch (ar->event) {
    case LUA_HOOKLINE: events.push_back("line " + std::to_string(ar->currentline)); break;
    case LUA_HOOKCALL: {
      lua_getinfo(L, "S", ar);
      events.push_back(std::string("call ") + ar->what);
      break;
    }
    case LUA_HOOKRET: events.push_back("return"); break;
    default: events.push_back("count"); break;
  }
}

TEST(Hooks, LineEventsFollowTheSource) {
  ScriptState s;
  events.clear();
  lua_sethook(s.L(), record_hook, LUA_MASKLINE, 0);
  EXPECT_EQ(s.run("local a = 1\nlocal b = 2\nfor i = 1, 2 do\n  a = a + i\nend\nreturn a"), "4");
  lua_sethook(s.L(), nullptr, 0, 0);
  std::vector<std::string> expected = {"line 1", "line 2", "line 3", "line 4", "line 3", "line 4", "line 3", "line 6"};
  EXPECT_EQ(events, expected);
}

TEST(Hooks, CallAndReturnEventsPair) {
  ScriptState s;
  ASSERT_EQ(s.run("function f() return 1 end"), "");
  events.clear();
  lua_sethook(s.L(), record_hook, LUA_MASKCALL | LUA_MASKRET, 0);
  EXPECT_EQ(s.run("return f() + type(1):len()"), "error: test:1: attempt to call method `len' (a nil value)");
  lua_sethook(s.L(), nullptr, 0, 0);
  std::vector<std::string> expected = {"call main", "call Lua", "return", "call C", "return"};
  EXPECT_EQ(events, expected);
}

void stop_after_budget(lua_State* L, lua_Debug*) { luaL_error(L, "instruction budget spent"); }

TEST(Hooks, CountHookCanStopAnEndlessLoop) {
  ScriptState s;
  lua_sethook(s.L(), stop_after_budget, LUA_MASKCOUNT, 10000);
  EXPECT_EQ(s.run("while true do end"), "error: instruction budget spent");
  lua_sethook(s.L(), nullptr, 0, 0);
  EXPECT_EQ(lua_gethookmask(s.L()), 0);
  EXPECT_EQ(s.run("return 'runs again'"), "\"runs again\"");
}

int read_locals(lua_State* L) {
  lua_Debug ar;
  std::string seen;
  if (lua_getstack(L, 1, &ar)) {
    const char* name;
    for (int n = 1; (name = lua_getlocal(L, &ar, n)) != nullptr; n++) {
      seen += std::string(name) + "=" + lua_tostring(L, -1) + " ";
      lua_pop(L, 1);
    }
    lua_pushstring(L, "changed");
    lua_setlocal(L, &ar, 1);
  }
  lua_pushstring(L, seen.c_str());
  return 1;
}

TEST(DebugInterface, LocalsOfACallerCanBeReadAndWritten) {
  ScriptState s;
  lua_register(s.L(), "read_locals", read_locals);
  EXPECT_EQ(s.run("local first, second = 'a', 'b' local seen = read_locals() return seen, first"),
            "\"first=a second=b \", \"changed\"");
}

TEST(DebugInterface, UpvaluesByNumber) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("local hidden = 'h' function reveal() return hidden end"), "");
  lua_getglobal(L, "reveal");
  EXPECT_STREQ(lua_getupvalue(L, -1, 1), "hidden");
  EXPECT_STREQ(lua_tostring(L, -1), "h");
  lua_pop(L, 1);
  lua_pushstring(L, "replaced");
  EXPECT_STREQ(lua_setupvalue(L, -2, 1), "hidden");
  EXPECT_EQ(lua_getupvalue(L, -1, 2), nullptr);
  lua_pop(L, 1);
  EXPECT_EQ(s.run("return reveal()"), "\"replaced\"");
}

}  // namespace

namespace {

TEST(DebugInterface, InfoAboutAFunctionOnTheStack) {
  lua_test::ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("function defined_here()\n  return 1\nend"), "");
  lua_Debug ar;
  lua_getglobal(L, "defined_here");
  ASSERT_TRUE(lua_getinfo(L, ">S", &ar));
  EXPECT_STREQ(ar.what, "Lua");
  EXPECT_EQ(ar.linedefined, 1);
  EXPECT_STREQ(ar.short_src, "test");
  lua_getglobal(L, "print");
  ASSERT_TRUE(lua_getinfo(L, ">S", &ar));
  EXPECT_STREQ(ar.what, "C");
  EXPECT_EQ(lua_gettop(L), 0);
}

// describe_level(n): what getstack and getinfo tell of level n, as "what source line name function".
int describe_level(lua_State* L) {
  lua_Debug ar;
  if (!lua_getstack(L, static_cast<int>(lua_tonumber(L, 1)), &ar)) {
    lua_pushliteral(L, "no level");
    return 1;
  }
  lua_getinfo(L, "Slnf", &ar);
  const bool has_function = !lua_isnil(L, -1);
  lua_pop(L, 1);
  std::string text = std::string(ar.what) + " " + ar.short_src + " " + std::to_string(ar.currentline) + " " +
                     (ar.name != nullptr ? ar.name : "-") + " " + (has_function ? "function" : "none");
  lua_pushstring(L, text.c_str());
  return 1;
}

TEST(DebugInterface, LevelsLostToTailCallsAreDescribedAsSuch) {
  lua_test::ScriptState s;
  lua_register(s.L(), "describe_level", describe_level);
  const char* chain = "local function g(n)\n return describe_level(n)\n end\n"
                      "local function f(n) return g(n) end\n"
                      "function outer(n) local r = f(n) return r end\n";
  ASSERT_EQ(s.run(chain), "");
  EXPECT_EQ(s.run("return outer(0)"), "\"C [C] -1 describe_level function\"");
  EXPECT_EQ(s.run("return outer(1)"), "\"Lua test 2 - function\"");  // g, reached by a tail call
  EXPECT_EQ(s.run("return outer(2)"), "\"tail (tail call) -1 - none\"");  // f, replaced by g
  EXPECT_EQ(s.run("return outer(3)"), "\"Lua test 5 outer function\"");
  EXPECT_EQ(s.run("return outer(9)"), "\"no level\"");
}

}  // namespace
