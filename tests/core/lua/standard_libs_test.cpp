// The string, table and math libraries as a script state opens them: where they live, what the
// per-type table of strings becomes, and how results and errors reach scripts through the stack.
#include <gtest/gtest.h>

#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/standard_libs.h"
#include "tests/core/lua/script_case.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptCase;
using lua_test::ScriptState;

// A state opened the way the engine's script states are: base first, then the others.
class LibraryState : public ScriptState {
 public:
  LibraryState() {
    for (lua_CFunction open : {luaopen_string, luaopen_table, luaopen_math}) {
      lua_pushcfunction(L(), open);
      lua_call(L(), 0, 0);
    }
  }
};

TEST(StandardLibs, OpenersLeaveTheirTableAndMakeItGlobal) {
  ScriptState s;
  lua_State* L = s.L();
  const struct {
    lua_CFunction open;
    const char* name;
  } libraries[] = {{luaopen_string, "string"}, {luaopen_table, "table"}, {luaopen_math, "math"}};
  for (const auto& lib : libraries) {
    int top = lua_gettop(L);
    EXPECT_EQ(lib.open(L), 1) << lib.name;
    ASSERT_EQ(lua_gettop(L), top + 1) << lib.name;
    lua_getglobal(L, lib.name);
    EXPECT_TRUE(lua_rawequal(L, -1, -2)) << lib.name;
    lua_settop(L, top);
  }
}

TEST(StandardLibs, StringTableBecomesThePerTypeTableOfStrings) {
  ScriptState s;  // the base library is open: the registry's "_string" is the original table
  lua_State* L = s.L();
  lua_pushtypetable(L, LUA_TSTRING);
  int original = lua_gettop(L);
  luaopen_string(L);
  int library = lua_gettop(L);
  lua_pushtypetable(L, LUA_TSTRING);
  EXPECT_TRUE(lua_rawequal(L, -1, library));
  lua_pushliteral(L, "_string");
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_rawequal(L, -1, original));
  EXPECT_FALSE(lua_rawequal(L, -1, library));
  lua_pushnil(L);
  EXPECT_EQ(lua_next(L, -2), 0) << "the registry keeps the empty table";
}

class Libraries : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Libraries, BehaveAsScripted) {
  LibraryState s;
  EXPECT_EQ(s.run(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, Libraries,
    ::testing::Values(
        ScriptCase{"return ('abc'):upper(), ('x'):rep(3), ('hello'):sub(2, 3)", "\"ABC\", \"xxx\", \"el\""},
        ScriptCase{"return string.find('key=val', '(%w+)=(%w+)')", "1, 7, \"key\", \"val\""},
        ScriptCase{"return string.gsub('a b', '%w', {})", "error: test:1: bad argument #3 to `gsub' (string or function expected)"},
        ScriptCase{"return string.gsub('abc', 'b', L\"x\")", "error: test:1: bad argument #3 to `gsub' (string or function expected)"},
        ScriptCase{"return string.gsub('abc', '%w', function(c) if c == 'b' then return L\"x\" end end)",
                   "\"\", 3"},
        ScriptCase{"return string.find('abc', '[a')", "error: test:1: malformed pattern (missing `]')"},
        ScriptCase{"return string.format('%d %s %Q', 7, 'x', L\"\\x263a\")", "\"7 x L\"\\x263a\"\""},
        ScriptCase{"return string.format('%y')", "error: test:1: invalid option to `format'"},
        ScriptCase{"return string.unpack(string.pack('i wz', 7, L\"hi\"), 'i wz')", "11, 7, L[104,105]"},
        ScriptCase{"return string.unpack('abc', 'i')", "1"},
        ScriptCase{"return string.pack('q')", "error: test:1: bad argument #1 to `pack' (bad code `q')"},
        ScriptCase{"return string.lualex('\\\\x41\\\\x42', 1) == 'A\\0B\\0'", "true"},
        ScriptCase{"local it = string.gfind('a1b2', '%a(%d)') return it(), it(), (it())", "\"1\", \"2\", nil"},
        ScriptCase{"return string.len(string.dump(function() end)) > 0", "true"}));

INSTANTIATE_TEST_SUITE_P(
    Tables, Libraries,
    ::testing::Values(
        ScriptCase{"local t = {3, 1, 2} table.sort(t) return t[1], t[2], t[3]", "1, 2, 3"},
        ScriptCase{"local t = {} table.insert(t, 'a') table.insert(t, 1, 'b') return table.concat(t, ',')",
                   "\"b,a\""},
        ScriptCase{"local t = {'a', 'b'} return table.remove(t, 1), table.getn(t), t[1]", "\"a\", 1, \"b\""},
        ScriptCase{"return table.concat({1, 2, 'x'}, '-', 2)", "\"2-x\""},
        ScriptCase{"local n = 0 table.foreach({a = 1, b = 2}, function() n = n + 1 end) return n", "2"},
        ScriptCase{"table.sort({3, 2, 1, 5, 4, 6, 9, 8, 7}, function() return true end)",
                   "error: test:1: invalid order function for sorting"}));

INSTANTIATE_TEST_SUITE_P(
    Math, Libraries,
    ::testing::Values(
        ScriptCase{"return math.floor(-2.5), math.mod(7, 3), math.max(1, 9, 3), math.abs(-4)", "-3, 1, 9, 4"},
        ScriptCase{"return 5 ^ 3, '2' ^ 10", "6, 1024"},
        ScriptCase{"math.randomseed(3) local a = math.random(100) math.randomseed(3) return a == math.random(100)",
                   "true"},
        ScriptCase{"return math.random(1, 2, 3)", "error: test:1: wrong number of arguments"}));

}  // namespace
