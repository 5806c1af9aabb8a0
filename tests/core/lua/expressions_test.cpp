// Operators on values: arithmetic with coercion, the bitwise operators and ^, comparisons,
// concatenation (narrow and wide), logical operators and number formatting.
#include <gtest/gtest.h>

#include "tests/core/lua/case_names.h"
#include "tests/core/lua/script_case.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptCase;
using lua_test::ScriptState;

class Expressions : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Expressions, GiveTheirValueOrError) {
  ScriptState s;
  EXPECT_EQ(s.run(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bitwise, Expressions,
    ::testing::Values(
        ScriptCase{"return 6 & 3, 6 | 3, 1 << 31, -1 >> 28", "2, 7, 2147483648, 15"},
        ScriptCase{"return 1 << 33, -1 & -1, 2.9 & 7, -2.9 | 0", "2, 4294967295, 2, 4294967294"},
        ScriptCase{"local a, b = 6, 3 return a & b, a | b, a << b, a >> 1", "2, 7, 48, 3"},
        ScriptCase{"return (1/0) & 1, (0/0) | 0, 9007199254740993 | 0, -4294967297 | 0", "0, 0, 0, 4294967295"},
        ScriptCase{"return 1e20 & 255, -1e20 | 0", "0, 0"},
        ScriptCase{"return 5 ^ 3, 1 ^ 1, 4294967295 ^ 1", "6, 0, 4294967294"},
        ScriptCase{"return '5' & 1", "error: test:1: attempt to perform arithmetic on a number value"},
        ScriptCase{"local t = {} return t | 1", "error: test:1: attempt to perform arithmetic on local `t' (a table value)"},
        ScriptCase{"local s = 'x' return 1 << s", "error: test:1: attempt to perform arithmetic on local `s' (a string value)"},
        ScriptCase{"local t = setmetatable({}, {__add = function() return 1 end}) return pcall(function() return t & 1 end)",
                   "false, \"test:1: attempt to perform arithmetic on a table value\""}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    PowerCallsGlobalPow, Expressions,
    ::testing::Values(
        ScriptCase{"function __pow(a, b) return a * 100 + b end return '5' ^ 3, 2 ^ '4'", "503, 204"},
        ScriptCase{"return '5' ^ 3", "error: test:1: `__pow' (`^' operator) is not a function"},
        ScriptCase{"local t = setmetatable({}, {__pow = function(a, b) return 'meta' end}) return t ^ 2",
                   "\"meta\""},
        ScriptCase{"return -2 ^ 2, 2 ^ 3 ^ 1", "-0, 0"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, Expressions,
    ::testing::Values(
        ScriptCase{"return 1 + 2 * 3 - 4 / 2, 7 / 2, -(3)", "5, 3.5, -3"},
        ScriptCase{"return '10' + 1, '3' * '4', -'2', ' 5 ' + 0", "11, 12, -2, 5"},
        ScriptCase{"return '0x10' + 0", "error: test:1: attempt to perform arithmetic on a string value"},
        ScriptCase{"return 'abc' + 1", "error: test:1: attempt to perform arithmetic on a string value"},
        ScriptCase{"local x return x + 1", "error: test:1: attempt to perform arithmetic on local `x' (a nil value)"},
        ScriptCase{"return y.z", "error: test:1: attempt to index global `y' (a nil value)"},
        ScriptCase{"return 1/0, -1/0, 1e300 * 1e10", "inf, -inf, inf"},
        ScriptCase{"return tostring(1e15), tostring(0.1), tostring(100), tostring(-0.5)",
                   "\"1e+15\", \"0.1\", \"100\", \"-0.5\""},
        ScriptCase{"return 123456789012345678", "1.2345678901235e+17"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    WideStringNumbers, Expressions,
    ::testing::Values(
        ScriptCase{"return L\"12\" + 1, L\"0x10\" + 0, L\"1e2\" + 0, L\"5 \" + 0", "13, 16, 100, 5"},
        ScriptCase{"return L\"0x1.8p1\" + 0, L\"-2.5\" * 2, -L\"3\"", "3, -5, -3"},
        ScriptCase{"return L\" 5\" + 0", "error: test:1: attempt to perform arithmetic on a wstring value"},
        ScriptCase{"return L\"-0x10\" + 0", "error: test:1: attempt to perform arithmetic on a wstring value"},
        ScriptCase{"return L\"0x\" + 0", "error: test:1: attempt to perform arithmetic on a wstring value"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Concatenation, Expressions,
    ::testing::Values(
        ScriptCase{"return 'a' .. 'b' .. 'c', 1 .. 2, 1.5 .. ''", "\"abc\", \"12\", \"1.5\""},
        ScriptCase{"return L\"ab\" .. L\"c\", L\"n=\" .. 5", "L[97,98,99], L[110,61,53]"},
        ScriptCase{"return 1 .. 2 .. L\"x\", L\"\" .. L\"\"", "L[49,50,120], L[]"},
        ScriptCase{"return 'a' .. L\"b\"", "error: test:1: attempt to concatenate a string value"},
        ScriptCase{"return L\"a\" .. 'b'", "error: test:1: attempt to concatenate a wstring value"},
        ScriptCase{"return L\"a\" .. 'b' .. L\"c\"", "error: test:1: attempt to concatenate a string value"},
        ScriptCase{"local t = {} return 'x' .. t", "error: test:1: attempt to concatenate local `t' (a table value)"},
        ScriptCase{"return 'x' .. nil", "error: test:1: attempt to concatenate a nil value"},
        ScriptCase{"local t = setmetatable({}, {__concat = function(a, b) return 'cat' end}) return t .. 'x', nil .. t",
                   "\"cat\", \"cat\""},
        ScriptCase{"local t = setmetatable({}, {__concat = function(a, b) return 'cat' end}) return 'x' .. t",
                   "error: test:1: attempt to concatenate local `t' (a table value)"},
        ScriptCase{"local w = setmetatable({}, {__concat = function(a, b) return L\"m\" end}) return L\"a\" .. w .. L\"b\"",
                   "L[97,109]"},
        ScriptCase{"local s = '' for i = 1, 50 do s = s .. i end return s",
                   "\"1234567891011121314151617181920212223242526272829303132333435363738394041424344454647484950\""}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Comparisons, Expressions,
    ::testing::Values(
        ScriptCase{"return 1 < 2, 'a' < 'b', 'a' <= 'a', 2 >= 3, 'ab' < 'abc', 'b' > 'abc'",
                   "true, true, true, false, true, true"},
        ScriptCase{"return 1 == 1.0, '1' == 1, 'a' == 'a', {} == {}, nil == false", "true, false, true, false, false"},
        ScriptCase{"return L\"a\" == 'a', L\"a\" == L\"a\", L\"a\" ~= L\"b\"", "false, true, true"},
        ScriptCase{"return 1 < 'x'", "error: test:1: attempt to compare number with string"},
        ScriptCase{"return {} < {}", "error: test:1: attempt to compare two table values"},
        ScriptCase{"return true < false", "error: test:1: attempt to call a table value"},
        ScriptCase{"return L\"a\" < L\"b\"", "error: test:1: attempt to call a table value"},
        ScriptCase{"return 'a\\0b' < 'a\\0c', 'a' < 'a\\0'", "true, true"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Logic, Expressions,
    ::testing::Values(
        ScriptCase{"return nil or 1, false and 2, 1 and 2, nil and 1, false or nil", "1, false, 2, nil, nil"},
        ScriptCase{"return not nil, not 0, not not {}", "true, false, true"},
        ScriptCase{"local a, b = 3, 5 return a < b and 'lt' or 'ge', a > b and 'gt' or 'le'", "\"lt\", \"le\""}), lua_test::NameFromSource());

}  // namespace
