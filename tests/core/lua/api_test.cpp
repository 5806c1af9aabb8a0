// The native interface: the stack and pseudo-indices, wide strings, per-type tables, pointer
// boxes, lua_getn, the auxiliary library's buffers and argument checks.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "core/lua/lauxlib.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptState;

std::vector<lua_WChar> units_of(const char* ascii) {
  std::vector<lua_WChar> out;
  for (const char* p = ascii; *p != '\0'; p++) out.push_back(static_cast<unsigned char>(*p));
  return out;
}

TEST(NativeInterface, TypesAndTheirNames) {
  ScriptState s;
  lua_State* L = s.L();
  const lua_WChar w[] = {'h', 'i', 0};
  lua_pushwstring(L, w);
  EXPECT_EQ(lua_type(L, -1), LUA_TWSTRING);
  EXPECT_STREQ(lua_typename(L, LUA_TWSTRING), "wstring");
  EXPECT_STREQ(lua_typename(L, LUA_TNONE), "no value");
  EXPECT_EQ(lua_type(L, 5), LUA_TNONE);
  EXPECT_TRUE(lua_isstring(L, -1));
  EXPECT_EQ(lua_strlen(L, -1), 2u);
  lua_pushwstring(L, nullptr);
  EXPECT_TRUE(lua_isnil(L, -1));
  EXPECT_EQ(lua_wcslen(w), 2u);
}

TEST(NativeInterface, ToWStringConvertsNumbersInPlaceOnly) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushstring(L, "narrow");
  lua_newtable(L);
  lua_pushboolean(L, 1);
  lua_pushnumber(L, 12.5);
  EXPECT_EQ(lua_towstring(L, 1), nullptr);
  EXPECT_EQ(lua_towstring(L, 2), nullptr);
  EXPECT_EQ(lua_towstring(L, 3), nullptr);
  const lua_WChar* units = lua_towstring(L, 4);
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(std::vector<lua_WChar>(units, units + 4), units_of("12.5"));
  EXPECT_EQ(lua_type(L, 4), LUA_TWSTRING);
  lua_pushnumber(L, 7);
  EXPECT_TRUE(lua_numbertowstring(L, -1));
  EXPECT_EQ(s.describe(-1), "L[55]");
  EXPECT_FALSE(lua_numbertowstring(L, 1));
}

TEST(NativeInterface, StrlenConvertsNumbersToStrings) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushnumber(L, 100);
  EXPECT_EQ(lua_strlen(L, -1), 3u);
  EXPECT_EQ(lua_type(L, -1), LUA_TSTRING);
  lua_newtable(L);
  EXPECT_EQ(lua_strlen(L, -1), 0u);
}

TEST(NativeInterface, TypeTablesCanBeReadAndReplaced) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushboolean(L, 1);
  lua_settypetable(L, LUA_TNUMBER);  // not a table: dropped
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(s.run("return (1).missing"), "nil");
  lua_newtable(L);
  lua_pushliteral(L, "answer");
  lua_pushnumber(L, 42);
  lua_rawset(L, -3);
  lua_settypetable(L, LUA_TNUMBER);
  EXPECT_EQ(s.run("return (1).answer, getmetatable(2).answer"), "42, 42");
  lua_pushtypetable(L, LUA_TNIL);
  EXPECT_TRUE(lua_isnil(L, -1));
  EXPECT_EQ(lua_getmetatable(L, -1), 0);
  lua_pushnumber(L, 3);
  EXPECT_EQ(lua_getmetatable(L, -1), 1);
  EXPECT_TRUE(lua_istable(L, -1));
}

TEST(NativeInterface, BaseLibraryStoresTypeTablesInTheRegistry) {
  ScriptState s;
  lua_State* L = s.L();
  const char* keys[] = {"_boolean", "_lightuserdata", "_number", "_string", "_table",
                        "_function", "_userdata", "_thread", "_wstring"};
  for (int tag = 1; tag <= 9; tag++) {
    lua_pushstring(L, keys[tag - 1]);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_pushtypetable(L, tag);
    EXPECT_TRUE(lua_rawequal(L, -1, -2)) << keys[tag - 1];
    lua_pop(L, 2);
  }
}

TEST(NativeInterface, GetnPrefersFieldNThenLargestIndex) {
  ScriptState s;
  lua_State* L = s.L();
  struct Case {
    const char* table;
    int n;
  } cases[] = {{"{n = 3, 1, 2, 3, 4, 5}", 3}, {"{1, 2, nil, 4}", 4}, {"{[10.5] = true}", 10},
               {"{}", 0},                       {"{[3] = 1, [100] = 1}", 100}, {"{1, 2, n = 'x'}", 2}};
  for (const Case& c : cases) {
    std::string source = std::string("return ") + c.table;
    ASSERT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "=t"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    EXPECT_EQ(lua_getn(L, -1), c.n) << c.table;
    lua_pop(L, 1);
  }
}

TEST(NativeInterface, PointerBoxAnswersTheStoredPointer) {
  ScriptState s;
  lua_State* L = s.L();
  int target = 0;
  lua_pushpointerbox(L, &target);
  EXPECT_EQ(lua_type(L, -1), LUA_TUSERDATA);
  EXPECT_EQ(lua_touserdata(L, -1), &target);
  void* block = lua_newuserdata(L, 3);
  EXPECT_EQ(lua_touserdata(L, -1), block);
  lua_pushlightuserdata(L, &target);
  EXPECT_EQ(lua_touserdata(L, -1), &target);
  lua_pushpointerbox(L, &target);
  lua_getmetatable(L, -1);
  lua_pushtypetable(L, LUA_TUSERDATA);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
}

TEST(NativeInterface, RegistryIntegerPseudoIndexIsReadOnly) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushstring(L, "first");
  lua_rawseti(L, LUA_REGISTRYINDEX, 1);
  lua_pushvalue(L, lua_registryintindex(1));
  EXPECT_STREQ(lua_tostring(L, -1), "first");
  EXPECT_EQ(lua_type(L, -40002), LUA_TNIL);
  lua_pushstring(L, "changed");
  lua_replace(L, -40001);
  lua_rawgeti(L, LUA_REGISTRYINDEX, 1);
  EXPECT_STREQ(lua_tostring(L, -1), "first");
}

TEST(NativeInterface, TextReadThroughTheRegistryIntegerIndexSurvivesCollection) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushnumber(L, 12345.5);
  lua_rawseti(L, LUA_REGISTRYINDEX, 7);
  const char* text = lua_tostring(L, lua_registryintindex(7));
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(s.run("local junk = {} for i = 1, 1000 do junk[i] = 'garbage ' .. i end junk = nil "
                  "collectgarbage() return 1"),
            "1");
  EXPECT_STREQ(text, "12345.5");
  lua_rawgeti(L, LUA_REGISTRYINDEX, 7);
  EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER);  // the registry itself still holds the number
}

int sum_upvalues(lua_State* L) {
  lua_pushnumber(L, lua_tonumber(L, lua_upvalueindex(1)) + lua_tonumber(L, lua_upvalueindex(2)));
  lua_pushnumber(L, lua_tonumber(L, lua_upvalueindex(1)) + 1);
  lua_replace(L, lua_upvalueindex(1));
  return 1;
}

TEST(NativeInterface, NativeClosuresKeepTheirUpvalues) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushnumber(L, 10);
  lua_pushnumber(L, 5);
  lua_pushcclosure(L, sum_upvalues, 2);
  lua_setglobal(L, "sum");
  EXPECT_EQ(s.run("return sum(), sum(), sum()"), "15, 16, 17");
}

int push_all_upvalues(lua_State* L) { return lua_pushupvalues(L); }

TEST(NativeInterface, PushUpvaluesPushesEveryOne) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushstring(L, "a");
  lua_pushnumber(L, 2);
  lua_pushcclosure(L, push_all_upvalues, 2);
  lua_setglobal(L, "ups");
  EXPECT_EQ(s.run("return ups()"), "\"a\", 2");
}

TEST(NativeInterface, DoStringRunsAndReportsErrors) {
  ScriptState s;
  lua_State* L = s.L();
  EXPECT_EQ(lua_dostring(L, "done = 1 + 1"), 0);
  EXPECT_EQ(s.run("return done"), "2");
  EXPECT_EQ(lua_dostring(L, "error('failed', 0)"), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "failed");
  lua_pop(L, 1);
  lua_pushstring(L, "kept");
  int ref = lua_ref(L, 1);
  lua_getref(L, ref);
  EXPECT_STREQ(lua_tostring(L, -1), "kept");
  lua_unref(L, ref);
}

TEST(NativeInterface, PcallRunsTheHandlerAtTheErrorPoint) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("function handler(m) return 'seen: ' .. m end function bad() error('e1') end"), "");
  lua_getglobal(L, "handler");
  lua_getglobal(L, "bad");
  EXPECT_EQ(lua_pcall(L, 0, 0, 1), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(L, -1), "seen: test:1: e1");
  EXPECT_EQ(lua_gettop(L), 2);
}

TEST(NativeInterface, StackOperations) {
  ScriptState s;
  lua_State* L = s.L();
  for (int i = 1; i <= 4; i++) lua_pushnumber(L, i);
  lua_insert(L, 1);   // 4 1 2 3
  lua_remove(L, 2);   // 4 2 3
  lua_pushnumber(L, 9);
  lua_replace(L, 1);  // 9 2 3
  lua_pushvalue(L, 2);  // 9 2 3 2
  std::string seen;
  for (int i = 1; i <= lua_gettop(L); i++) seen += s.describe(i) + " ";
  EXPECT_EQ(seen, "9 2 3 2 ");
  lua_settop(L, 6);
  EXPECT_TRUE(lua_isnil(L, 6));
  lua_settop(L, -5);
  EXPECT_EQ(lua_gettop(L), 2);
  EXPECT_TRUE(lua_checkstack(L, 1000));
}

int check_wide(lua_State* L) {
  size_t n = 0;
  luaL_checkwstring(L, 1, &n);
  lua_pushnumber(L, static_cast<lua_Number>(n));
  return 1;
}

TEST(AuxiliaryLibrary, CheckWStringAcceptsWideStringsAndNumbers) {
  ScriptState s;
  lua_register(s.L(), "check_wide", check_wide);
  EXPECT_EQ(s.run("return check_wide(L\"abc\"), check_wide(12)"), "3, 2");
  EXPECT_EQ(s.run("return check_wide({})"), "error: test:1: bad argument #1 to `check_wide' (wstring expected, got table)");
  EXPECT_EQ(s.run("return check_wide('narrow')"),
            "error: test:1: bad argument #1 to `check_wide' (wstring expected, got string)");
}

TEST(AuxiliaryLibrary, WideBufferDeliversOneWideString) {
  ScriptState s;
  lua_State* L = s.L();
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  std::vector<lua_WChar> units(600);
  for (size_t i = 0; i < units.size(); i++) units[i] = static_cast<lua_WChar>(0x4E00 + i);
  luaL_addlwstring(&b, units.data(), 250);
  luaL_addlwstring(&b, units.data() + 250, 350);
  luaL_pushresult(&b);
  ASSERT_EQ(lua_type(L, -1), LUA_TWSTRING);
  ASSERT_EQ(lua_strlen(L, -1), 600u);
  const lua_WChar* got = lua_towstring(L, -1);
  EXPECT_EQ(std::vector<lua_WChar>(got, got + 600), units);
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST(AuxiliaryLibrary, WideBufferTakesNumbersAsWideText) {
  ScriptState s;
  lua_State* L = s.L();
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  const lua_WChar w[] = {'n', '='};
  luaL_addlwstring(&b, w, 2);
  lua_pushnumber(L, 12.5);
  luaL_addvalue(&b);
  const lua_WChar bang = '!';
  lua_pushlwstring(L, &bang, 1);
  luaL_addvalue(&b);
  luaL_pushresult(&b);
  EXPECT_EQ(s.describe(-1), "L[110,61,49,50,46,53,33]");
}

int add_to_wide_buffer(lua_State* L) {
  luaL_Buffer b;
  luaL_wbuffinit(L, &b);
  lua_pushvalue(L, 1);
  luaL_addvalue(&b);
  luaL_pushresult(&b);
  return 1;
}

TEST(AuxiliaryLibrary, TextOfTheOtherWidthIsRefusedNotCopied) {
  ScriptState s;
  lua_register(s.L(), "add_to_wide_buffer", add_to_wide_buffer);
  EXPECT_EQ(s.run("return add_to_wide_buffer(L\"ok\"), add_to_wide_buffer(3)"), "L[111,107], L[51]");
  EXPECT_EQ(s.run("return pcall(add_to_wide_buffer, 'narrow')"), "false, \"attempt to concatenate a string value\"");
  EXPECT_EQ(s.run("return pcall(add_to_wide_buffer, {})"), "false, \"attempt to concatenate a table value\"");
}

TEST(AuxiliaryLibrary, NarrowBufferJoinsManyPieces) {
  ScriptState s;
  lua_State* L = s.L();
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  std::string expected;
  for (int i = 0; i < 2000; i++) {
    std::string piece = std::to_string(i) + ",";
    expected += piece;
    if (i % 3 == 0) {
      lua_pushstring(L, piece.c_str());
      luaL_addvalue(&b);
    } else {
      luaL_addstring(&b, piece.c_str());
    }
  }
  luaL_pushresult(&b);
  EXPECT_EQ(std::string(lua_tostring(L, -1), lua_strlen(L, -1)), expected);
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST(AuxiliaryLibrary, ReferencesAreReusedAfterRelease) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushstring(L, "a");
  int ra = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushstring(L, "b");
  int rb = luaL_ref(L, LUA_REGISTRYINDEX);
  EXPECT_NE(ra, rb);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ra);
  EXPECT_STREQ(lua_tostring(L, -1), "a");
  lua_pop(L, 1);
  luaL_unref(L, LUA_REGISTRYINDEX, ra);
  lua_pushstring(L, "c");
  EXPECT_EQ(luaL_ref(L, LUA_REGISTRYINDEX), ra);
  lua_pushnil(L);
  EXPECT_EQ(luaL_ref(L, LUA_REGISTRYINDEX), LUA_REFNIL);
  // References into a table of the caller's keep their bookkeeping in slots 0 and 1; numbers
  // found there that no reference could have left are not trusted blindly.
  ASSERT_EQ(s.run("odd = {[0] = 1e300, [1] = 0/0} return 1"), "1");
  lua_getglobal(L, "odd");
  int top = lua_gettop(L);
  lua_pushstring(L, "x");
  EXPECT_EQ(luaL_ref(L, -2), LUA_NOREF);
  EXPECT_EQ(lua_gettop(L), top);
}

TEST(AuxiliaryLibrary, EmptyResultsNeedNoCharacters) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushlstring(L, nullptr, 0);
  lua_pushlwstring(L, nullptr, 0);
  luaL_Buffer narrow;
  luaL_buffinit(L, &narrow);
  luaL_pushresult(&narrow);
  luaL_Buffer wide;
  luaL_wbuffinit(L, &wide);
  luaL_pushresult(&wide);
  EXPECT_EQ(s.describe(1), "\"\"");
  EXPECT_EQ(s.describe(2), "L[]");
  EXPECT_EQ(s.describe(3), "\"\"");
  EXPECT_EQ(s.describe(4), "L[]");
  EXPECT_EQ(lua_gettop(L), 4);
}

std::string number_text(lua_Number n) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.14g", n);
  return text;
}

int check_int(lua_State* L) {
  int first = luaL_checkint(L, 1);
  int second = luaL_optint(L, 2, -7);
  long as_long = luaL_checklong(L, 1);
  lua_pushnumber(L, first);
  lua_pushnumber(L, second);
  lua_pushnumber(L, static_cast<lua_Number>(as_long));
  return 3;
}

TEST(AuxiliaryLibrary, IntegerArgumentsAreTruncatedAndClamped) {
  ScriptState s;
  lua_register(s.L(), "check_int", check_int);
  const std::string big_long = number_text(static_cast<lua_Number>(LONG_MAX));
  const std::string small_long = number_text(static_cast<lua_Number>(LONG_MIN));
  struct Case {
    const char* call;
    std::string expected;
  } cases[] = {
      {"check_int(2.9, -3.9)", "2, -3, 2"},
      {"check_int(0/0, 0/0)", "0, 0, 0"},
      {"check_int(1e300, 1e300)", "2147483647, 2147483647, " + big_long},
      {"check_int(-1e300, -1e300)", "-2147483648, -2147483648, " + small_long},
      {"check_int(1)", "1, -7, 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(s.run(std::string("return ") + c.call), c.expected) << c.call;
  EXPECT_EQ(s.run("return check_int('x')"), "error: test:1: bad argument #1 to `check_int' (number expected, got string)");
}

// luaL_getn and luaL_setn keep a list's size in its numeric field "n" when it has one, else
// aside in the registry, else count the elements before the first nil.
TEST(AuxiliaryLibrary, ListSizesLiveInFieldNOrAside) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("plain = {1, 2, 3} counted = {1, 2, n = 9} texty = {1, n = '5'} return 1"), "1");
  lua_getglobal(L, "plain");
  EXPECT_EQ(luaL_getn(L, -1), 3);
  luaL_setn(L, -1, 10);
  EXPECT_EQ(luaL_getn(L, -1), 10);
  lua_getglobal(L, "counted");
  EXPECT_EQ(luaL_getn(L, -1), 9);
  luaL_setn(L, -1, 4);
  lua_getglobal(L, "texty");
  EXPECT_EQ(luaL_getn(L, -1), 1);
  luaL_setn(L, -1, 6);
  EXPECT_EQ(luaL_getn(L, -1), 6);
  lua_settop(L, 0);
  EXPECT_EQ(s.run("return plain.n, counted.n, texty.n"), "nil, 4, \"5\"");
  // The size kept aside does not hold the list alive.
  EXPECT_EQ(s.run("local weak = setmetatable({}, {__mode = 'v'}) weak[1] = plain plain = nil "
                  "collectgarbage() return weak[1]"),
            "nil");
}

TEST(NativeInterface, GetnOfAFieldNThatIsNotANumberOfRange) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("nan = {n = 0/0} huge = {n = 1e300} return 1"), "1");
  lua_getglobal(L, "nan");
  EXPECT_EQ(lua_getn(L, -1), 0);
  lua_getglobal(L, "huge");
  EXPECT_EQ(lua_getn(L, -1), INT_MAX);
}

TEST(BaseLibrary, WideStringConversions) {
  ScriptState s;
  EXPECT_EQ(s.run("return towstring(12.5), towstring(nil), tostring(towstring(nil))"),
            "L[49,50,46,53], L[110,105,108], \"nil\"");
  EXPECT_EQ(s.run("return tostring(L\"\\x263A\"), tostring(L\"\"), towstring('a\\233')"), "\":\", \"\", L[97,233]");
  EXPECT_EQ(s.run("local t = {} return tostring(towstring(t)) == tostring(t), tostring(t) ~= tostring({})"),
            "true, true");
  EXPECT_EQ(s.run("return pcall(towstring, true)"), "false, \"bad argument #1 to `towstring' (value expected)\"");
  EXPECT_EQ(s.run("return tonumber(L\"ff\", 16), tonumber('ff', 16), tonumber('  12  '), tonumber('z', 36)"),
            "255, 255, 12, 35");
  EXPECT_EQ(s.run("return tonumber('99999999999', 10), tonumber('99999999999', 16), tonumber('-1', 16)"),
            "99999999999, 4294967295, 4294967295");
  EXPECT_EQ(s.run("return tonumber('1', 99)"), "error: test:1: bad argument #2 to `tonumber' (base out of range)");
  EXPECT_EQ(s.run("return tonumber(L\"12\"), tonumber('0x10'), tonumber({})"), "12, nil, nil");
}

TEST(BaseLibrary, PrintWritesTostringOfEachArgument) {
  ScriptState s;
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.run("print(1, 'two', nil, true, L\"w\\x263A\")"), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "1\ttwo\tnil\ttrue\tw\xE2\x98\xBA\n");
  EXPECT_EQ(s.run("tostring = function() return {} end print(1)"),
            "error: test:1: `tostring' must return a string to `print'");
}

}  // namespace
