// Metatables: per-type tables standing for the metatable of every non-table value, and the
// metamethods of tables and userdata.
#include <gtest/gtest.h>

#include "core/lua/standard_libs.h"
#include "tests/core/lua/case_names.h"
#include "tests/core/lua/script_case.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptCase;
using lua_test::ScriptState;

class Metatables : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Metatables, BehaveAsScripted) {
  ScriptState s;
  EXPECT_EQ(s.run(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    PerTypeTables, Metatables,
    ::testing::Values(
        ScriptCase{"return (5).x, (true).x, print.x, (L\"w\").x", "nil, nil, nil, nil"},
        ScriptCase{"local n = 5 n.y = 7 return (3).y, (4.5).y, ('s').y", "7, 7, nil"},
        ScriptCase{"local f = function() end f.tag = 'fn' return print.tag", "\"fn\""},
        ScriptCase{"getmetatable('').twice = function(s) return s .. s end return ('ab'):twice()", "\"abab\""},
        ScriptCase{"return getmetatable(1) == getmetatable(2), getmetatable({}) == getmetatable({}), "
                   "getmetatable('a') == getmetatable(1)",
                   "true, true, false"},
        ScriptCase{"return getmetatable(nil)", "nil"},
        ScriptCase{"local t = setmetatable({}, {}) setmetatable(t, nil) return getmetatable(t) == getmetatable({})",
                   "true"},
        ScriptCase{"local x = nil return x.y", "error: test:1: attempt to index local `x' (a nil value)"},
        ScriptCase{"local n = 5 return n()", "error: test:1: attempt to call local `n' (a number value)"},
        ScriptCase{"local t = {} return t.a.b", "error: test:1: attempt to index field `a' (a nil value)"},
        ScriptCase{"local t = setmetatable({}, {__add = function() return 42 end}) return t + 1, t + t", "42, 42"},
        ScriptCase{"local t = setmetatable({}, {__add = function() return 42 end}) return 1 + t",
                   "error: test:1: attempt to perform arithmetic on local `t' (a table value)"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Events, Metatables,
    ::testing::Values(
        ScriptCase{"local t = setmetatable({}, {__index = function(t, k) return k .. '!' end}) return t.foo, t[1]",
                   "\"foo!\", \"1!\""},
        ScriptCase{"local base = {x = 1} local t = setmetatable({}, {__index = base}) base.y = 2 return t.x, t.y, t.z",
                   "1, 2, nil"},
        ScriptCase{"local a = setmetatable({}, {__index = {v = 'deep'}}) local b = setmetatable({}, {__index = a}) return b.v",
                   "\"deep\""},
        ScriptCase{"local t = {} setmetatable(t, {__index = t}) return t.x", "error: test:1: loop in gettable"},
        ScriptCase{"local store = {} local t = setmetatable({}, {__newindex = store}) t.a = 1 return rawget(t, 'a'), store.a",
                   "nil, 1"},
        ScriptCase{"local log = '' local t = setmetatable({a = 1}, {__newindex = function(t, k, v) log = log .. k end})\n"
                   "t.a = 2 t.b = 3 return t.a, rawget(t, 'b'), log",
                   "2, nil, \"b\""},
        ScriptCase{"local t = setmetatable({}, {__call = function(self, a, b) return a + b, self end}) local r, s = t(2, 3) "
                   "return r, s == t",
                   "5, true"},
        ScriptCase{"local mt = {__eq = function() return true end} local a, b = setmetatable({}, mt), setmetatable({}, mt) "
                   "return a == b, a ~= b, a == {}",
                   "true, false, false"},
        ScriptCase{"local a = setmetatable({}, {__eq = function() return true end}) "
                   "local b = setmetatable({}, {__eq = function() return true end}) return a == b",
                   "false"},
        ScriptCase{"local mt = {__lt = function(a, b) return a.v < b.v end} "
                   "local a, b = setmetatable({v = 1}, mt), setmetatable({v = 2}, mt) return a < b, b < a, a <= b, b <= a, a > b",
                   "true, false, true, false, false"},
        ScriptCase{"local mt = {__le = function(a, b) return 'yes' end} local a, b = setmetatable({}, mt), setmetatable({}, mt) "
                   "return a <= b, a >= b",
                   "true, true"},
        ScriptCase{"local t = setmetatable({}, {__unm = function() return 'neg' end}) return -t", "\"neg\""},
        ScriptCase{"local mt = {__sub = function(a, b) return 'sub' end, __mul = function() return 'mul' end,\n"
                   "__div = function() return 'div' end} local t = setmetatable({}, mt) return t - 1, t * 2, t / 3",
                   "\"sub\", \"mul\", \"div\""},
        ScriptCase{"local t = setmetatable({}, {__tostring = function() return 'T!' end}) return tostring(t)", "\"T!\""}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Protection, Metatables,
    ::testing::Values(
        ScriptCase{"local t = setmetatable({}, {__metatable = 'locked'}) return getmetatable(t), pcall(setmetatable, t, {})",
                   "\"locked\", false, \"cannot change a protected metatable\""},
        ScriptCase{"local t = setmetatable({}, {__index = function() return 1 end}) return rawget(t, 'x'), t.x", "nil, 1"},
        ScriptCase{"local t = setmetatable({}, {__newindex = function() end}) rawset(t, 'x', 5) return t.x", "5"},
        ScriptCase{"local mt = {__eq = function() return true end} "
                   "return rawequal(setmetatable({}, mt), setmetatable({}, mt))",
                   "false"},
        ScriptCase{"return pcall(setmetatable, 1, {})",
                   "false, \"bad argument #1 to `setmetatable' (table expected, got number)\""}), lua_test::NameFromSource());

}  // namespace

namespace {

TEST(Metatables, StringsIndexTheStringLibrary) {
  lua_test::ScriptState s;
  luaopen_string(s.L());
  lua_settop(s.L(), 0);
  EXPECT_EQ(s.run("return ('abc'):upper(), ('hello'):len(), (L\"w\").upper"), "\"ABC\", 5, nil");
}

}  // namespace
