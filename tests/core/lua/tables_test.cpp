// Tables: constructors, keys of every kind, growth and removal, traversal.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/lua/case_names.h"
#include "tests/core/lua/script_case.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptCase;
using lua_test::ScriptState;

class Tables : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Tables, BehaveAsScripted) {
  ScriptState s;
  EXPECT_EQ(s.run(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Tables,
    ::testing::Values(
        ScriptCase{"local t = {} t[1] = 'a' t[1.0] = 'b' return t[1]", "\"b\""},
        ScriptCase{"local t = {} t['ab'] = 1 t[L\"ab\"] = 2 return t['ab'], t[L\"ab\"], t[L\"a\" .. L\"b\"]", "1, 2, 2"},
        ScriptCase{"local t = {} t[-1] = 'n' t[1.5] = 'f' t[true] = 't' t[false] = 'F' t[print] = 'p' "
                   "return t[-1], t[1.5], t[true], t[false], t[print]",
                   "\"n\", \"f\", \"t\", \"F\", \"p\""},
        ScriptCase{"local k1, k2 = {}, {} local t = {[k1] = 1, [k2] = 2} return t[k1], t[k2], t[{}]", "1, 2, nil"},
        ScriptCase{"local t = {x = 1, ['y'] = 2, [3] = 'three'; 'one'} return t.x, t.y, t[3], t[1]",
                   "1, 2, \"three\", \"one\""},
        ScriptCase{"local t = {} t[2147483648] = 1 t[-0] = 'z' return t[2147483648], t[0]", "1, \"z\""}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    GrowthAndRemoval, Tables,
    ::testing::Values(
        ScriptCase{"local t = {} for i = 1, 1000 do t[i] = i end for i = 1, 1000, 2 do t[i] = nil end "
                   "local s = 0 for k, v in pairs(t) do s = s + v end return s",
                   "250500"},
        ScriptCase{"local t = {} for i = 1000, 1, -1 do t[i] = i end local s = 0 for i, v in ipairs(t) do s = s + v end return s",
                   "500500"},
        ScriptCase{"local t = {} for i = 1, 300 do t['k' .. i] = i end for i = 1, 300 do t['k' .. i] = nil end "
                   "t.last = 1 return next(t)",
                   "\"last\", 1"},
        ScriptCase{"local t = {a = 1, b = 2, c = 3} for k in pairs(t) do t[k] = nil end return next(t)", "nil"},
        ScriptCase{"local t = {a = 1, b = 2, c = 3} for k in pairs(t) do t[k] = 10 end return t.a + t.b + t.c", "30"},
        ScriptCase{"local t = {10, 20, 30} t[2] = nil local n = 0 for _ in pairs(t) do n = n + 1 end return n", "2"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Constructors, Tables,
    ::testing::Values(
        ScriptCase{"local function three() return 1, 2, 3 end local t = {0, three()} return t[1], t[4], t[5]", "0, 3, nil"},
        ScriptCase{"local function three() return 1, 2, 3 end local t = {three(), 0} return t[1], t[2], t[3]", "1, 0, nil"},
        ScriptCase{"local function three() return 1, 2, 3 end local t = {(three())} return t[1], t[2]", "1, nil"},
        ScriptCase{"local t = { &4 &8 } t[1] = 5 return t[1], next({ &2 })", "5, nil"},
        ScriptCase{"return unpack({1, 2, 3})", "1, 2, 3"}), lua_test::NameFromSource());

TEST(Tables, LongListConstructorsFlushEveryBatch) {
  ScriptState s;
  std::string source = "local t = {";
  for (int i = 1; i <= 75; i++) source += std::to_string(i * 2) + ",";
  source += "} local n = 0 for _ in pairs(t) do n = n + 1 end return n, t[1], t[32], t[33], t[64], t[65], t[75]";
  EXPECT_EQ(s.run(source), "75, 2, 64, 66, 128, 130, 150");
}

TEST(Tables, LongListConstructorEndingInACallKeepsEveryResult) {
  ScriptState s;
  std::string source = "local function many() return 'a', 'b', 'c' end local t = {";
  for (int i = 1; i <= 40; i++) source += std::to_string(i) + ",";
  source += "many()} return t[40], t[41], t[43], t[44]";
  EXPECT_EQ(s.run(source), "40, \"a\", \"c\", nil");
}

TEST(Tables, NextRejectsKeysNotInTheTable) {
  ScriptState s;
  EXPECT_EQ(s.run("return pcall(next, {a = 1}, 'b')"), "false, \"invalid key for `next'\"");
  EXPECT_EQ(s.run("return pcall(next, {1}, 5)"), "false, \"invalid key for `next'\"");
}

}  // namespace
