// Function environments: getfenv and setfenv by function and by level, the thread's globals,
// and threads made from the native interface sharing them.
#include <gtest/gtest.h>

#include "core/lua/lauxlib.h"
#include "tests/core/lua/case_names.h"
#include "tests/core/lua/script_case.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptCase;
using lua_test::ScriptState;

class Environments : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Environments, BehaveAsScripted) {
  ScriptState s;
  EXPECT_EQ(s.run(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Environments,
    ::testing::Values(
        ScriptCase{"x = 'global' local function f() return x end setfenv(f, {x = 'own'}) return f(), x",
                   "\"own\", \"global\""},
        ScriptCase{"local function f() return getfenv(1) end return f() == getfenv(0), getfenv(f) == _G", "true, true"},
        ScriptCase{"local function f() setfenv(1, {y = 5}) return y end return f(), y", "5, nil"},
        ScriptCase{"local function outer() local function inner() return z end return inner end "
                   "setfenv(outer, {z = 'inherited'}) return outer()()",
                   "\"inherited\""},
        // The thread's globals are what functions loaded from then on see; running ones keep theirs.
        ScriptCase{"local t = {} setfenv(0, t) local f = loadstring('newglobal = 1') f() old = 2 "
                   "return rawget(t, 'newglobal'), rawget(t, 'old'), old",
                   "1, nil, 2"},
        ScriptCase{"return pcall(setfenv, print, {})",
                   "false, \"`setfenv' cannot change environment of given function\""},
        ScriptCase{"return pcall(getfenv, 50)", "false, \"bad argument #1 to `getfenv' (invalid level)\""},
        // Level 2 is the function whose frame the tail call `return g()` replaced.
        ScriptCase{"local function g() return getfenv(2) end local function f() return g() end return pcall(f)",
                   "false, \"test:1: no function environment for tail call at level 2\""},
        ScriptCase{"local function g() return getfenv(3) end local function f() return g() end "
                   "local ok, env = pcall(f) return ok, env == _G",
                   "true, true"},
        ScriptCase{"local e = setmetatable({}, {__index = _G}) local f = loadstring('v = 3 return print ~= nil') "
                   "setfenv(f, e) return f(), e.v, v",
                   "true, 3, nil"},
        ScriptCase{"return _G._G == _G, _VERSION", "true, \"Lua 5.0.2\""}), lua_test::NameFromSource());

TEST(Environments, NewThreadsShareTheGlobals) {
  ScriptState s;
  lua_State* L = s.L();
  lua_State* t = lua_newthread(L);
  ASSERT_EQ(s.run("shared = 'yes'"), "");
  lua_getglobal(t, "shared");
  EXPECT_STREQ(lua_tostring(t, -1), "yes");
  lua_pushnumber(t, 7);
  lua_setglobal(t, "from_thread");
  EXPECT_EQ(s.run("return from_thread"), "7");
}

}  // namespace
