// Calls, closures and upvalues, varargs, multiple results, tail calls and loops.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/lua/case_names.h"
#include "tests/core/lua/script_case.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptCase;
using lua_test::ScriptState;

class Functions : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Functions, BehaveAsScripted) {
  ScriptState s;
  EXPECT_EQ(s.run(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Closures, Functions,
    ::testing::Values(
        ScriptCase{"local function mk() local n = 0 return function() n = n + 1 return n end end "
                   "local a, b = mk(), mk() a() a() return a(), b()",
                   "3, 1"},
        ScriptCase{"local function mk() local n = 0 return function() n = n + 1 end, function() return n end end "
                   "local inc, get = mk() inc() inc() return get()",
                   "2"},
        ScriptCase{"local fs = {} for i = 1, 3 do local j = i fs[i] = function() return j end end "
                   "return fs[1](), fs[2](), fs[3]()",
                   "1, 2, 3"},
        ScriptCase{"local fs, i = {}, 1 while i <= 3 do local j = i * 10 fs[i] = function() j = j + 1 return j end i = i + 1 end "
                   "fs[1]() return fs[1](), fs[2](), fs[3]()",
                   "12, 21, 31"},
        ScriptCase{"local function outer() local x = 'o' return function() return function() return x end end end "
                   "return outer()()()",
                   "\"o\""},
        ScriptCase{"local x = 1 local function f() return x end x = 2 return f()", "2"},
        ScriptCase{"local f do local hidden = 'h' f = function() return hidden end end return f()", "\"h\""}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    CallsAndResults, Functions,
    ::testing::Values(
        ScriptCase{"local function f(...) return arg.n, arg[1], arg[2] end return f(1, nil)", "2, 1, nil"},
        ScriptCase{"local function f(a, ...) return a, arg.n end return f()", "nil, 0"},
        ScriptCase{"local function f(a, b, ...) return b, arg[1], arg[2] end return f(1, 2, 3, 4)", "2, 3, 4"},
        ScriptCase{"local a, b, c = 1, 2 return a, b, c", "1, 2, nil"},
        ScriptCase{"local function two() return 1, 2 end local a, b, c = two(), 10 return a, b, c", "1, 10, nil"},
        ScriptCase{"local function two() return 1, 2 end return (two())", "1"},
        ScriptCase{"local function two() return 1, 2 end return two(), two()", "1, 1, 2"},
        ScriptCase{"local function none() end local a = none() return a, none()", "nil"},
        ScriptCase{"local a, b = 1 a, b = b, a return a, b", "nil, 1"},
        ScriptCase{"local t = {} function t.f(x) return x * 2 end function t:g(x) return self.k + x end t.k = 5 "
                   "return t.f(4), t:g(1)",
                   "8, 6"},
        ScriptCase{"local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end return fib(20)",
                   "6765"},
        ScriptCase{"local function count(n) if n == 0 then return 'done' end return count(n - 1) end return count(200000)",
                   "\"done\""},
        ScriptCase{"local function f(...) return unpack(arg) end return f(1, 2, 3)", "1, 2, 3"},
        ScriptCase{"return select", "nil"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Loops, Functions,
    ::testing::Values(
        ScriptCase{"local s = 0 for i = 1, 10 do s = s + i end return s", "55"},
        ScriptCase{"local s = 0 for i = 10, 1, -3 do s = s + i end return s", "22"},
        ScriptCase{"local n = 0 for i = 1, 0 do n = n + 1 end return n", "0"},
        ScriptCase{"local s = 0 for i = 0.5, 2 do s = s + i end return s", "2"},
        ScriptCase{"local s = 0 for i = '1', '3' do s = s + i end return s", "6"},
        ScriptCase{"local fs = {} for i = 1, 3 do fs[i] = function() return i end end return fs[1](), fs[3]()", "3, 3"},
        ScriptCase{"for i = 1, {} do end", "error: test:1: `for' limit must be a number"},
        ScriptCase{"for i = 1, 2, {} do end", "error: test:1: attempt to perform arithmetic on a table value"},
        ScriptCase{"local n = 0 while true do n = n + 1 if n == 5 then break end end return n", "5"},
        ScriptCase{"local n = 0 repeat n = n + 2 until n > 7 return n", "8"},
        ScriptCase{"local s = '' for k, v in pairs({10, 20}) do s = s .. k .. '=' .. v .. ';' end return s", "\"1=10;2=20;\""},
        ScriptCase{"local s = 0 for i, v in ipairs({1, 2, nil, 4}) do s = s + v end return s", "3"},
        ScriptCase{"local function it(s, c) if c < s then return c + 1 end end local n = 0 "
                   "for i in it, 4, 0 do n = n + i end return n",
                   "10"}), lua_test::NameFromSource());

TEST(Functions, DeepRecursionReportsStackOverflow) {
  ScriptState s;
  std::string r = s.run("local function f() return 1 + f() end return pcall(f)");
  EXPECT_EQ(r.rfind("false, \"test:1: stack overflow", 0), 0u) << r;
  // The state stays usable afterwards.
  EXPECT_EQ(s.run("return 1 + 1"), "2");
}

// The handler of an overflow runs in room kept above the limit; the room is given back once the
// error is caught, so every later overflow is reported the same way.
class StackOverflow : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(StackOverflow, ReachesTheHandlerEveryTime) {
  ScriptState s;
  ASSERT_EQ(s.run("function calls() return 1 + calls() end "
                  "function slots() local a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r "
                  "return 1 + slots() end "
                  "deep = setmetatable({}, {}) getmetatable(deep).__index = function(t, k) return t[k] end "
                  "function natives() return deep.x end"),
            "");
  // Wide frames: the value stack runs out before the call records do.
  ASSERT_EQ(s.run("local names, args = 'a', 'a' for i = 1, 139 do names = names .. ', a' end "
                  "for i = 1, 103 do args = args .. ', a' end "
                  "wide = loadstring('local ' .. names .. ' return 1 + wide(' .. args .. ')', '=wide') "
                  "return type(wide)"),
            "\"function\"");
  EXPECT_EQ(s.run(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StackOverflow,
    ::testing::Values(
        ScriptCase{"return xpcall(calls, function(m) return 'handled: ' .. m end)",
                   "false, \"handled: test:1: stack overflow\""},
        ScriptCase{"local a, b = pcall(calls) local c, d = pcall(calls) "
                   "local e, f = xpcall(calls, function(m) return 'again: ' .. m end) return b, d, f",
                   "\"test:1: stack overflow\", \"test:1: stack overflow\", \"again: test:1: stack overflow\""},
        ScriptCase{"local a, b = pcall(slots) local c, d = xpcall(slots, function(m) return m end) return b, d",
                   "\"test:1: stack overflow\", \"test:1: stack overflow\""},
        ScriptCase{"local a, b = pcall(wide) local c, d = xpcall(wide, function(m) return 'h ' .. m end) "
                   "local e, f = pcall(wide) return b, d, f",
                   "\"wide:1: stack overflow\", \"h wide:1: stack overflow\", \"wide:1: stack overflow\""},
        ScriptCase{"return xpcall(calls, function(m) return calls() end)", "false, \"error in error handling\""},
        ScriptCase{"local a, b = xpcall(natives, function(m) return 'h ' .. m end) local c, d = pcall(natives) "
                   "local e, f = xpcall(natives, function(m) return 'h ' .. m end) return b, d, f",
                   "\"h test:1: C stack overflow\", \"test:1: C stack overflow\", \"h test:1: C stack overflow\""},
        ScriptCase{"return xpcall(natives, function(m) return natives() end)", "false, \"error in error handling\""},
        ScriptCase{"local co = coroutine.create(calls) local a, b = coroutine.resume(co) "
                   "local c, d = pcall(calls) return b, d",
                   "\"test:1: stack overflow\", \"test:1: stack overflow\""}), lua_test::NameFromSource());

TEST(Functions, NativeRecursionReportsNativeOverflow) {
  ScriptState s;
  std::string r = s.run("local t = setmetatable({}, {}) getmetatable(t).__index = function(t, k) return t[k] end "
                        "return pcall(function() return t.x end)");
  EXPECT_NE(r.find("C stack overflow"), std::string::npos) << r;
  EXPECT_EQ(s.run("return 'still fine'"), "\"still fine\"");
}

}  // namespace
