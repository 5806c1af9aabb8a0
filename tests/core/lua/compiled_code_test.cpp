// Compiled snippets run on the virtual machine: the extensions behave as written, and the
// code shapes the compiler uses for 5.0 constructs (conditions, assignments, calls, loops,
// closures) compute the right values.
#include <gtest/gtest.h>

#include "tests/core/lua/case_names.h"
#include "tests/core/lua/compiler_harness.h"

namespace {

using lua_test::CompilerHarness;

struct RunCase {
  const char* source;
  const char* result;
};

class CompiledCode : public ::testing::TestWithParam<RunCase> {};

TEST_P(CompiledCode, GivesTheExpectedResults) {
  CompilerHarness h;
  EXPECT_EQ(h.run(GetParam().source), GetParam().result) << GetParam().source;
}

// Every snippet also survives being written as a chunk and loaded again, in either byte order:
// constants, nested functions, upvalue and local names and line numbers all come back (the
// messages below name variables and lines from them).
TEST_P(CompiledCode, GivesTheSameResultsFromAStoredChunk) {
  for (auto order : {CompilerHarness::ChunkOrder::Machine, CompilerHarness::ChunkOrder::Swapped}) {
    CompilerHarness h;
    EXPECT_EQ(h.run_reloaded(GetParam().source, order), GetParam().result)
        << GetParam().source << (order == CompilerHarness::ChunkOrder::Swapped ? " (swapped)" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, CompiledCode,
    ::testing::Values(
        RunCase{"return 1 + 2 & 3, 2 * 3 | 4", "3, 14"},
        RunCase{"return 6 & 3, 6 | 3, 1 << 31, 1 << 33, 5 ^ 3", "2, 7, 2147483648, 2, 6"},
        RunCase{"local a = 12 return a >> 2 << 1, a & -a", "6, 4"},
        RunCase{"return 0xff, 0xFFFFFFFF, 0x10 + 1", "255, 4294967295, 17"},
        RunCase{"return '\\x41\\x4a', '\\xg', \"\\x4A1\"", "\"AJ\", \"xg\", \"J1\""},
        RunCase{"return L\"\\x263A\", L\"A\\65\\x0041\", L\"\"", "L[9786], L[65,65,65], L[]"},
        RunCase{"local a, b = L\"\", L\"\" return a == b, a == ''", "true, false"},
        RunCase{"local function f(s) return s end return f L\"ab\", f\"cd\", f{1}", "L[97,98], \"cd\", table"},
        RunCase{"L = 1 local M = L + 1 return L, M", "1, 2"},
        RunCase{"local t = { &4 &8 } t[1] = 5 t.x = 6 return t[1], t.x", "5, 6"},
        RunCase{"local t = { &2 &2; 10; 20, y = 3 } return t[1] + t[2] + t.y", "33"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Loops, CompiledCode,
    ::testing::Values(
        // continue goes to the while test, the until test, the for step.
        RunCase{"local i = 0 while i < 3 do i = i + 1 continue end return i", "3"},
        RunCase{"local n = 0 for i = 1, 3 do n = n + 1 continue end return n", "3"},
        RunCase{"local i, n = 0, 0 while i < 5 do i = i + 1 if i == 3 then continue end n = n + i end return n", "12"},
        RunCase{"local i, n = 0, 0 repeat i = i + 1 if i == 2 then continue end n = n + i until i >= 4 return n", "8"},
        RunCase{"local s = 0 for i = 1, 5 do if i & 1 == 1 then continue end s = s + i end return s", "6"},
        RunCase{"local function it(t, i) i = i + 1 if t[i] then return i, t[i] end end\n"
                "local s = 0 for i, v in it, {10, 20, 30}, 0 do if i == 2 then continue end s = s + v end return s",
                "40"},
        // Numbered break and continue reach the outer loop.
        RunCase{"local n = 0 for i = 1, 3 do for j = 1, 3 do if j == 2 then break 2 end n = n + 1 end end return n", "1"},
        RunCase{"local n = 0 for i = 1, 3 do for j = 1, 3 do if j == 2 then continue 2 end n = n + 10 end n = n + 1 end return n",
                "30"},
        RunCase{"local n = 0 while true do repeat n = n + 1 if n > 2 then break 2 end until false end return n", "3"},
        RunCase{"local n, i = 0, 0 while i < 3 do i = i + 1 local j = 0 while true do j = j + 1 if j > 1 then continue 2 end n = n + 1 end end return n",
                "3"},
        // A closure made before `continue' keeps its own pass's local.
        RunCase{"local fs, i = {}, 0 while i < 3 do i = i + 1 local x = i fs[i] = function() return x end\n"
                "if i < 3 then continue end end return fs[1](), fs[2](), fs[3]()",
                "1, 2, 3"},
        RunCase{"local fs = {} for i = 1, 3 do local x = i * 10 fs[i] = function() return x end if i > 0 then continue end end\n"
                "return fs[1](), fs[2](), fs[3]()",
                "10, 20, 30"},
        // The numeric for variable is one variable for the whole loop, as the 5.0 manual says;
        // the last step that fails the test does not change it.
        RunCase{"local fs = {} for i = 1, 3 do fs[i] = function() return i end end return fs[1](), fs[3]()", "3, 3"},
        RunCase{"local s = 0 for i = 10, 1, -3 do s = s + i end return s", "22"},
        RunCase{"local i, n = 0, 0 while i < 10 and n < 3 do i = i + 1 n = n + 1 end return i", "3"},
        RunCase{"local n = 0 while n < 200 and not (n == 7) do n = n + 1 end return n", "7"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Expressions, CompiledCode,
    ::testing::Values(
        RunCase{"return nil or 1, false and 2, 1 and 2, nil and 1, 1 or 2", "1, false, 2, nil, 1"},
        RunCase{"return 'a' or nil, nil or nil, false or nil, nil or false, 1 and nil", "\"a\", nil, nil, false, nil"},
        RunCase{"local x return x and 1, not x and 1, x or 'd'", "nil, 1, \"d\""},
        RunCase{"local t = {} return t.a and t.a.b, t.a or 0", "nil, 0"},
        RunCase{"if nil or false then return 1 end while nil do end repeat until 1 or nil return 2", "2"},
        RunCase{"local a, b = nil, false return not (a or b), not a and 1, not 1", "true, 1, false"},
        RunCase{"return 1 < 2, 2 <= 1, 1 > 2, 2 >= 2, 1 == 1, 1 ~= 1", "true, false, false, true, true, false"},
        RunCase{"local a, b, c = 1, nil, 3 if a and (b or c) then return 'y' else return 'n' end", "\"y\""},
        RunCase{"local x = 1 < 2 local y = (nil == false) or 'z' return x, y", "true, \"z\""},
        RunCase{"local a = 5 return a > 3 and a < 10 and 'in' or 'out'", "\"in\""},
        RunCase{"local a = 50 return a > 3 and a < 10 and 'in' or 'out'", "\"out\""},
        RunCase{"return 'a' .. 1 .. 'b' .. 2.5", "\"a1b2.5\""},
        RunCase{"return -2 ^ 2, - -3", "-0, 3"},
        RunCase{"return [[\nline]], [[a[[b]]c]]", "\"line\", \"a[[b]]c\""},
        RunCase{"if nil then return 1 elseif false then return 2 elseif 0 then return 3 else return 4 end", "3"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    AssignmentsAndCalls, CompiledCode,
    ::testing::Values(
        RunCase{"local a, b = 1, 2 a, b = b, a return a, b", "2, 1"},
        RunCase{"local t, i = {}, 1 i, t[i] = i + 1, 20 return i, t[1], t[2]", "2, 20, nil"},
        RunCase{"local function f() return 1, 2, 3 end local a, b, c, d = f() return a, d", "1, nil"},
        RunCase{"local function f() return 1, 2, 3 end local a, b = (f()) return a, b", "1, nil"},
        RunCase{"local function f() return 1, 2, 3 end return f(), f()", "1, 1, 2, 3"},
        RunCase{"local function f() return 1, 2, 3 end local t = {f(), f()} return t[1], t[2], t[4]", "1, 1, 3"},
        RunCase{"local function f(...) return arg.n, arg[2] end return f(1, 2, 3)", "3, 2"},
        RunCase{"local a, b, c = 1 return a, b, c", "1, nil, nil"},
        RunCase{"local a = 1, 2, 3 return a", "1"},
        RunCase{"x, y = 1 return x, y", "1, nil"},
        RunCase{"local o = {v = 3} function o:get(x) return self.v + x end return o:get(4), o.get(o, 1)", "7, 4"},
        RunCase{"local t = {a = {}} function t.a.f(x) return x * 2 end return t.a.f(21)", "42"},
        RunCase{"local function fact(n) if n <= 1 then return 1 end return n * fact(n - 1) end return fact(10)", "3628800"},
        RunCase{"local function f(n) if n == 0 then return 'done' end return f(n - 1) end return f(10000)", "\"done\""}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Closures, CompiledCode,
    ::testing::Values(
        RunCase{"local function counter() local n = 0 return function() n = n + 1 return n end end\n"
                "local c = counter() c() c() local d = counter() return c(), d()",
                "3, 1"},
        RunCase{"local get, set do local v = 1 get = function() return v end set = function(x) v = x end end\n"
                "set(9) return get()",
                "9"},
        RunCase{"local a = 1 local function f() local function g() return a end return g end a = 2 return f()()", "2"},
        RunCase{"local fs = {} local i = 1 while i <= 2 do local j = i fs[i] = function() return j end i = i + 1 end\n"
                "return fs[1](), fs[2]()",
                "1, 2"},
        RunCase{"local fs = {} for k = 1, 2 do local j = k fs[k] = function() j = j + 1 return j end end\n"
                "return fs[1](), fs[1](), fs[2]()",
                "2, 3, 3"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Tables, CompiledCode,
    ::testing::Values(
        RunCase{"local t = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,\n"
                "21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}\n"
                "return t[1], t[32], t[33], t[40]",
                "1, 32, 33, 40"},
        RunCase{"local t = {[1] = 'a', 'b', x = 1, ['y'] = 2; 'c'} return t[1], t[2], t.x, t.y", "\"b\", \"c\", 1, 2"},
        RunCase{"local t = {{1}, {2, {3}}} return t[2][2][1]", "3"}), lua_test::NameFromSource());

// Nested calls, method chains and indexed targets: operands must stay in their registers.
INSTANTIATE_TEST_SUITE_P(
    Registers, CompiledCode,
    ::testing::Values(
        RunCase{"local t = {} t[1], t[2] = 1, 2 return t[1], t[2]", "1, 2"},
        RunCase{"local function f(...) return arg.n end return f(f(1, 2), f())", "2"},
        RunCase{"local s = {} function s.f(a, b) return a .. b end return s.f(s.f('a', 'b'), s.f('c', 'd'))", "\"abcd\""},
        RunCase{"local o = {n = 0} function o:inc() self.n = self.n + 1 return self end return o:inc():inc():inc().n", "3"},
        RunCase{"local t = {f = function(x) return x end} return t.f(1) + t['f'](2)", "3"},
        RunCase{"local a = {} a.b = {} a.b.c = 5 local k = 'c' return a.b[k], a['b'].c", "5, 5"},
        RunCase{"local x = 1 local function f() x = x + 1 return x end return f() + f() * 10", "32"},
        RunCase{"local t = {n = 1} t.n, t.m = t.n + 1, t.n return t.n, t.m", "2, 1"},
        RunCase{"local a, b, c = (function() return 1, 2, 3 end)() return c, b, a", "3, 2, 1"},
        RunCase{"local function f() return 'x', 'y' end return f() .. f()", "\"xx\""},
        RunCase{"local function f(x) return x end if f(1) == 1 and f(nil) == nil then return 'ok' end", "\"ok\""},
        RunCase{"local a, b, c = true, false, nil return (a and b) or (not c and 'z'), (nil and 1) or (false or 2)", "\"z\", 2"},
        RunCase{"local t = {} for i = 1, 3 do t[i] = i * i end return t[1] + t[2] + t[3]", "14"},
        RunCase{"local t = {1, 2} local i = 1 t[i], t[i + 1] = t[i + 1], t[i] return t[1], t[2]", "2, 1"}), lua_test::NameFromSource());

// Run-time messages name the variable from the code shapes and the names the compiler records.
INSTANTIATE_TEST_SUITE_P(
    Messages, CompiledCode,
    ::testing::Values(
        RunCase{"f()", "error: [string \"f()\"]:1: attempt to call global `f' (a nil value)"},
        RunCase{"local a; a()", "error: [string \"local a; a()\"]:1: attempt to call local `a' (a nil value)"},
        RunCase{"local t = {}\nt.x.y = 1", "error: [string \"local t = {}...\"]:2: attempt to index field `x' (a nil value)"},
        RunCase{"local t = {} t:m()", "error: [string \"local t = {} t:m()\"]:1: attempt to call method `m' (a nil value)"},
        RunCase{"for i = 'a', 2 do end",
                "error: [string \"for i = 'a', 2 do end\"]:1: attempt to perform arithmetic on a string value"}), lua_test::NameFromSource());

// Data files are long: a function of more instructions than a jump can span still compiles.
TEST(CompiledCode, LongChunksCompile) {
  std::string items = "local t = {";
  for (int i = 1; i <= 100000; i++) items += std::to_string(i) + ",";
  items += "} local n = 0";
  for (int i = 0; i < 70000; i++) items += "\nn = n + 1";
  items += "\nreturn t[1], t[99999], n";
  CompilerHarness h;
  EXPECT_EQ(h.run(items, "=data"), "1, 99999, 70000");
}

TEST(CompiledCode, Utf16SourceRuns) {
  CompilerHarness h;
  EXPECT_EQ(h.run(lua_test::utf16_source("x = L\"\\x263A\" return x"), "=utf16"), "L[9786]");
  EXPECT_EQ(h.run(lua_test::utf16_source("local s = L\"\\x263A@\" return s, 'a@'", {0x263B, 0x0142}), "=utf16"),
            "L[9786,9787], \"aB\"");
}

TEST(CompiledCode, SyntaxErrorsComeBackFromTheLoader) {
  CompilerHarness h;
  EXPECT_EQ(h.run("x = = 1"), "error: [string \"x = = 1\"]:1: unexpected symbol near `='");
}

}  // namespace
