// Coroutines from scripts and from native code: values in both directions, status, wrap,
// errors, the limits on yielding, and resuming a state's own thread at its base level.
#include <gtest/gtest.h>

#include <string>

#include "core/lua/lauxlib.h"
#include "tests/core/lua/case_names.h"
#include "tests/core/lua/script_case.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptCase;
using lua_test::ScriptState;

class Coroutines : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Coroutines, BehaveAsScripted) {
  ScriptState s;
  EXPECT_EQ(s.run(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Coroutines,
    ::testing::Values(
        ScriptCase{"local co = coroutine.create(function(a, b) local c = coroutine.yield(a + b) "
                   "local d, e = coroutine.yield(c * 2) return d + e end) "
                   "local _, x = coroutine.resume(co, 1, 2) local _, y = coroutine.resume(co, 10) "
                   "local _, z = coroutine.resume(co, 3, 4) return x, y, z, coroutine.resume(co)",
                   "3, 20, 7, false, \"cannot resume dead coroutine\""},
        ScriptCase{"local co = coroutine.create(function() coroutine.yield() end) local a = coroutine.status(co) "
                   "coroutine.resume(co) local b = coroutine.status(co) coroutine.resume(co) "
                   "return a, b, coroutine.status(co)",
                   "\"suspended\", \"suspended\", \"dead\""},
        ScriptCase{"local co co = coroutine.create(function() return coroutine.status(co) end) return coroutine.resume(co)",
                   "true, \"running\""},
        ScriptCase{"local gen = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end) "
                   "return gen(), gen(), gen()",
                   "1, 2, 3"},
        ScriptCase{"local function inner() coroutine.yield(1) coroutine.yield(2) end "
                   "local co = coroutine.wrap(function() inner() inner() return 'end' end) return co(), co(), co(), co(), co()",
                   "1, 2, 1, 2, \"end\""},
        ScriptCase{"local co = coroutine.create(function() error('oops') end) return coroutine.resume(co)",
                   "false, \"test:1: oops\""},
        ScriptCase{"local co = coroutine.create(function() error('oops') end) coroutine.resume(co) "
                   "return coroutine.status(co), coroutine.resume(co)",
                   "\"dead\", false, \"cannot resume dead coroutine\""},
        ScriptCase{"local gen = coroutine.wrap(function() error('bad') end) return pcall(gen)",
                   "false, \"test:1: bad\""},
        ScriptCase{"local co co = coroutine.create(function() return coroutine.resume(co) end) return coroutine.resume(co)",
                   "true, false, \"cannot resume non-suspended coroutine\""},
        ScriptCase{"return pcall(coroutine.yield, 1)",
                   "false, \"attempt to yield across metamethod/C-call boundary\""},
        ScriptCase{"local co = coroutine.create(function() return pcall(coroutine.yield, 1) end) return coroutine.resume(co)",
                   "true, false, \"attempt to yield across metamethod/C-call boundary\""},
        ScriptCase{"local t = setmetatable({}, {__index = function(t, k) return coroutine.yield(k) end}) "
                   "local co = coroutine.create(function() return t.x end) return coroutine.resume(co)",
                   "false, \"attempt to yield across metamethod/C-call boundary\""},
        ScriptCase{"local co = coroutine.create(function(...) return arg.n, coroutine.yield() end) "
                   "coroutine.resume(co, 1, 2, 3) return coroutine.resume(co, 'a', 'b')",
                   "true, 3, \"a\", \"b\""},
        ScriptCase{"local co = coroutine.create(function() local t = {} for i = 1, 100 do t[i] = coroutine.yield(i) end "
                   "return 0 end) local n = 0 for i = 1, 101 do local ok, v = coroutine.resume(co, i) if ok then n = n + 1 end end "
                   "return n",
                   "101"},
        ScriptCase{"return pcall(coroutine.create, print)",
                   "false, \"bad argument #1 to `?' (Lua function expected)\""}), lua_test::NameFromSource());

// A native function that yields its two arguments' sum and returns what the resume brings.
int yield_sum(lua_State* L) {
  lua_Number sum = lua_tonumber(L, 1) + lua_tonumber(L, 2);
  lua_settop(L, 0);
  lua_pushnumber(L, sum);
  return lua_yield(L, 1);
}

int can_yield(lua_State* L) {
  lua_pushboolean(L, lua_canyield(L));
  return 1;
}

TEST(CoroutinesFromNative, NativeFunctionYieldsToScriptResume) {
  ScriptState s;
  lua_register(s.L(), "yield_sum", yield_sum);
  EXPECT_EQ(s.run("local co = coroutine.create(function() local r = yield_sum(2, 3) return r * 10 end) "
                  "local _, a = coroutine.resume(co) local _, b = coroutine.resume(co, 7) return a, b"),
            "5, 70");
}

TEST(CoroutinesFromNative, CanYieldOnlyWithoutNativeBoundary) {
  ScriptState s;
  lua_register(s.L(), "can_yield", can_yield);
  EXPECT_EQ(s.run("local co = coroutine.create(function() return can_yield(), pcall(can_yield) end) "
                  "return can_yield(), coroutine.resume(co)"),
            "false, true, true, true, false");
}

TEST(CoroutinesFromNative, StateResumesItsOwnThreadAtBaseLevel) {
  ScriptState s;
  lua_State* L = s.L();
  const std::string source = "local a = coroutine.yield(1) local b = coroutine.yield(a + 1) return 'end', b";
  ASSERT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "=main"), 0);
  ASSERT_EQ(lua_resume(L, 0), 0);
  EXPECT_TRUE(lua_isyielded(L));
  ASSERT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_tonumber(L, 1), 1);
  lua_settop(L, 0);
  lua_pushnumber(L, 41);
  ASSERT_EQ(lua_resume(L, 1), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 42);
  lua_settop(L, 0);
  lua_pushstring(L, "b");
  ASSERT_EQ(lua_resume(L, 1), 0);
  EXPECT_FALSE(lua_isyielded(L));
  ASSERT_EQ(lua_gettop(L), 2);
  EXPECT_STREQ(lua_tostring(L, 1), "end");
  EXPECT_STREQ(lua_tostring(L, 2), "b");
  lua_settop(L, 0);
  EXPECT_NE(lua_resume(L, 0), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "cannot resume dead coroutine");
}

TEST(CoroutinesFromNative, YieldOutsideAnyResumeIsAnError) {
  ScriptState s;
  lua_register(s.L(), "yield_sum", yield_sum);
  EXPECT_EQ(s.run("return yield_sum(1, 2)"), "error: attempt to yield across metamethod/C-call boundary");
}

}  // namespace
