// Run-time errors: their message texts with positions and variable names, error levels and
// values, protected calls with and without handlers.
#include <gtest/gtest.h>

#include "tests/core/lua/case_names.h"
#include "tests/core/lua/script_case.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptCase;
using lua_test::ScriptState;

class Errors : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Errors, ReportAsScripted) {
  ScriptState s;
  EXPECT_EQ(s.run(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    MessagesNameTheCulprit, Errors,
    ::testing::Values(
        ScriptCase{"undefinedf()", "error: test:1: attempt to call global `undefinedf' (a nil value)"},
        ScriptCase{"local a; a()", "error: test:1: attempt to call local `a' (a nil value)"},
        ScriptCase{"local t = {} t:nomethod()", "error: test:1: attempt to call method `nomethod' (a nil value)"},
        ScriptCase{"local t = {} t.x.y = 1", "error: test:1: attempt to index field `x' (a nil value)"},
        ScriptCase{"local t = {} t.f()", "error: test:1: attempt to call field `f' (a nil value)"},
        ScriptCase{"x = 1\n\nx()", "error: test:3: attempt to call global `x' (a number value)"},
        ScriptCase{"local t = {} t[nil] = 1", "error: test:1: table index is nil"},
        ScriptCase{"local t = {} t[0/0] = 1", "error: test:1: table index is NaN"},
        ScriptCase{"return next({}, 'nokey')", "error: invalid key for `next'"},
        ScriptCase{"return ({}) < 1", "error: test:1: attempt to compare table with number"}), lua_test::NameFromSource());

// A native function's argument errors name it as its caller did; where the call gives no name
// (pcall, a generic for, an upvalue) a global holding the function does.
INSTANTIATE_TEST_SUITE_P(
    NativeFunctionsAreNamed, Errors,
    ::testing::Values(
        ScriptCase{"return pcall(tostring)", "false, \"bad argument #1 to `tostring' (value expected)\""},
        ScriptCase{"return pcall(coroutine.create)", "false, \"bad argument #1 to `?' (Lua function expected)\""},
        ScriptCase{"make_thread = coroutine.create return pcall(coroutine.create)",
                   "false, \"bad argument #1 to `make_thread' (Lua function expected)\""},
        ScriptCase{"local t = tostring return pcall(function() t() end)",
                   "false, \"test:1: bad argument #1 to `tostring' (value expected)\""},
        ScriptCase{"local t = tostring t()", "error: test:1: bad argument #1 to `t' (value expected)"},
        ScriptCase{"return pcall(function() return coroutine.create() end)",
                   "false, \"test:1: bad argument #1 to `create' (Lua function expected)\""},
        ScriptCase{"for k in next, 5 do end", "error: test:1: bad argument #1 to `next' (table expected, got number)"},
        ScriptCase{"local ok, e = pcall(setmetatable, 1) return e",
                   "\"bad argument #1 to `setmetatable' (table expected, got number)\""}),
    lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    ErrorFunction, Errors,
    ::testing::Values(
        ScriptCase{"error('boom')", "error: test:1: boom"},
        ScriptCase{"error('boom', 0)", "error: boom"},
        ScriptCase{"local function f() error('deep', 2) end\nf()", "error: test:2: deep"},
        ScriptCase{"error({code = 1})", "error: table"},
        ScriptCase{"error(42)", "error: test:1: 42"},
        ScriptCase{"return pcall(error)", "false, \"bad argument #1 to `error' (value expected)\""},
        ScriptCase{"return pcall(error, nil)", "false, nil"},
        ScriptCase{"assert(false)", "error: test:1: assertion failed!"},
        ScriptCase{"assert(nil, 'custom')", "error: test:1: custom"},
        ScriptCase{"return assert(1, 'unused')", "1"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    ProtectedCalls, Errors,
    ::testing::Values(
        ScriptCase{"return pcall(function(a, b) return a + b end, 2, 3)", "true, 5"},
        ScriptCase{"return pcall(function() local x = 1 + {} end)",
                   "false, \"test:1: attempt to perform arithmetic on a table value\""},
        ScriptCase{"local ok, e = pcall(error, {1, 2}) return ok, type(e), e[2]", "false, \"table\", 2"},
        ScriptCase{"return xpcall(function() error('x') end, function(m) return 'handled: ' .. m end)",
                   "false, \"handled: test:1: x\""},
        ScriptCase{"return xpcall(function() error('x') end, function(m) error('again') end)",
                   "false, \"error in error handling\""},
        ScriptCase{"return xpcall(function() return 'fine', 2 end, print)", "true, \"fine\", 2"},
        ScriptCase{"local n = 0 local function f() n = n + 1 error('e') end for i = 1, 3 do pcall(f) end return n", "3"},
        ScriptCase{"return pcall(pcall, error, 'inner')", "true, false, \"inner\""},
        ScriptCase{"local ok, e = pcall(function() local t = setmetatable({}, {__index = function() error('in meta') end}) "
                   "return t.x end) return ok, e",
                   "false, \"test:1: in meta\""}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Loading, Errors,
    ::testing::Values(
        ScriptCase{"local f = loadstring('return 1 + 2') return f()", "3"},
        ScriptCase{"local f, e = loadstring('x = = 1', 'chunk') return f, e",
                   "nil, \"[string \"chunk\"]:1: unexpected symbol near `='\""},
        ScriptCase{"local f = loadstring('error(\"in string\")') return pcall(f)",
                   "false, \"[string \"error(\"in string\")\"]:1: in string\""},
        // A chunk named after its text shows it up to the first line feed only.
        ScriptCase{"return loadstring('x = = 1\\r\\ny = 2')",
                   "nil, \"[string \"x = = 1\r...\"]:1: unexpected symbol near `='\""}), lua_test::NameFromSource());

}  // namespace

namespace {

int panic_calls = 0;

int count_panic(lua_State*) {
  panic_calls++;
  return 0;
}

TEST(UnprotectedErrors, ReachThePanicFunctionThenLeaveAsExceptions) {
  lua_test::ScriptState s;
  lua_State* L = s.L();
  lua_atpanic(L, count_panic);
  panic_calls = 0;
  EXPECT_EQ(s.run("error('protected')"), "error: test:1: protected");
  EXPECT_EQ(panic_calls, 0);
  lua_getglobal(L, "error");
  lua_pushstring(L, "unprotected");
  EXPECT_ANY_THROW(lua_call(L, 1, 0));
  EXPECT_EQ(panic_calls, 1);
}

}  // namespace
