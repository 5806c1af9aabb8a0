// The native interface seen from native code: calls and the stack they leave, error handlers,
// values anchored in the registry, comparisons, traversal, threads, and the auxiliary library's
// metatables and argument errors.
#include <gtest/gtest.h>

#include <string>

#include "core/lua/lauxlib.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptState;

TEST(NativeCalls, LeaveExactlyTheResultsAsked) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("function three() return 1, 2, 3 end function fail() error('no', 0) end"), "");
  lua_pushstring(L, "below");
  struct Case {
    const char* function;
    int nresults;
    int status;
    int pushed;  // values above "below" afterwards
  } cases[] = {
      {"three", 2, 0, 2}, {"three", 0, 0, 0}, {"three", 5, 0, 5}, {"three", LUA_MULTRET, 0, 3},
      {"fail", 2, LUA_ERRRUN, 1}, {"fail", LUA_MULTRET, LUA_ERRRUN, 1},
  };
  for (const Case& c : cases) {
    lua_getglobal(L, c.function);
    EXPECT_EQ(lua_pcall(L, 0, c.nresults, 0), c.status) << c.function << " " << c.nresults;
    EXPECT_EQ(lua_gettop(L), 1 + c.pushed) << c.function << " " << c.nresults;
    lua_settop(L, 1);
  }
  EXPECT_STREQ(lua_tostring(L, 1), "below");
  lua_getglobal(L, "three");
  lua_call(L, 0, 1);
  EXPECT_EQ(s.describe(-1), "1");
}

int takes_pointer(lua_State* L) {
  int* seen = static_cast<int*>(lua_touserdata(L, 1));
  *seen += 1;
  if (*seen > 1) luaL_error(L, "second time");
  return 0;
}

TEST(NativeCalls, ProtectedNativeCallGetsItsPointer) {
  ScriptState s;
  lua_State* L = s.L();
  int seen = 0;
  EXPECT_EQ(lua_cpcall(L, takes_pointer, &seen), 0);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(lua_cpcall(L, takes_pointer, &seen), LUA_ERRRUN);
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_STREQ(lua_tostring(L, -1), "second time");
}

TEST(NativeCalls, HandlerSeesTheErrorAndAFailingHandlerIsReported) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("function wrap(m) return {m} end function broken() error('handler broke') end "
                  "function bad() error('e1', 0) end"),
            "");
  // The handler's answer replaces the error value, any type.
  lua_getglobal(L, "wrap");
  lua_getglobal(L, "bad");
  EXPECT_EQ(lua_pcall(L, 0, 0, -2), LUA_ERRRUN);
  ASSERT_TRUE(lua_istable(L, -1));
  lua_rawgeti(L, -1, 1);
  EXPECT_STREQ(lua_tostring(L, -1), "e1");
  lua_settop(L, 0);
  // A handler that fails itself leaves the error-in-handler status.
  lua_getglobal(L, "broken");
  lua_getglobal(L, "bad");
  EXPECT_EQ(lua_pcall(L, 0, 0, 1), LUA_ERRERR);
  EXPECT_EQ(lua_gettop(L), 2);
}

// How many values a weak-valued tracker still holds after a full collection.
int survivors(ScriptState& s) {
  std::string count = s.run("collectgarbage() local n = 0 for _ in pairs(tracker) do n = n + 1 end return n");
  return std::stoi(count);
}

TEST(NativeCalls, RegistryAnchorsKeepValuesAlive) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("tracker = setmetatable({}, {__mode = 'v'}) held = {} tracker[1] = held return 1"), "1");
  static int anchor;
  lua_pushlightuserdata(L, &anchor);
  lua_getglobal(L, "held");
  lua_settable(L, LUA_REGISTRYINDEX);
  ASSERT_EQ(s.run("held = nil return 1"), "1");
  EXPECT_EQ(survivors(s), 1);
  lua_pushlightuserdata(L, &anchor);
  lua_gettable(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_istable(L, -1));
  lua_pop(L, 1);
  lua_pushlightuserdata(L, &anchor);
  lua_pushnil(L);
  lua_settable(L, LUA_REGISTRYINDEX);
  EXPECT_EQ(survivors(s), 0);
  // A reference anchors the same way until it is released.
  ASSERT_EQ(s.run("tracker[1] = {} return 1"), "1");
  lua_getglobal(L, "tracker");
  lua_rawgeti(L, -1, 1);
  lua_remove(L, -2);
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  EXPECT_EQ(survivors(s), 1);
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
  EXPECT_EQ(survivors(s), 0);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST(NativeCalls, ComparisonsFollowTheLanguage) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("local mt = {__eq = function() return true end, __lt = function() return true end} "
                  "a = setmetatable({}, mt) b = setmetatable({}, mt) return 1"),
            "1");
  lua_getglobal(L, "a");
  lua_getglobal(L, "b");
  EXPECT_TRUE(lua_equal(L, 1, 2));
  EXPECT_FALSE(lua_rawequal(L, 1, 2));
  EXPECT_TRUE(lua_lessthan(L, 1, 2));
  EXPECT_FALSE(lua_equal(L, 1, 5));  // no value at 5
  lua_settop(L, 0);
  lua_pushnumber(L, 1);
  lua_pushnumber(L, 2);
  lua_pushstring(L, "a");
  lua_pushstring(L, "b");
  EXPECT_TRUE(lua_lessthan(L, 1, 2));
  EXPECT_FALSE(lua_lessthan(L, 2, 1));
  EXPECT_TRUE(lua_lessthan(L, 3, 4));
  EXPECT_FALSE(lua_equal(L, 1, 3));
}

TEST(NativeCalls, NextVisitsEveryPairOnce) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("t = {10, 20, x = 30, [2.5] = 40} return 1"), "1");
  lua_getglobal(L, "t");
  double sum = 0;
  int pairs = 0;
  lua_pushnil(L);
  while (lua_next(L, 1)) {
    sum += lua_tonumber(L, -1);
    pairs++;
    lua_pop(L, 1);
  }
  EXPECT_EQ(pairs, 4);
  EXPECT_EQ(sum, 100);
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST(NativeCalls, ConcatJoinsStringsAndNumbers) {
  ScriptState s;
  lua_State* L = s.L();
  lua_concat(L, 0);
  EXPECT_EQ(s.describe(-1), "\"\"");
  lua_pushnumber(L, 7);
  lua_concat(L, 1);
  EXPECT_EQ(s.describe(-1), "7");
  lua_pushstring(L, "x");
  lua_pushnumber(L, 1.5);
  lua_concat(L, 3);
  EXPECT_EQ(s.describe(-1), "\"7x1.5\"");
  EXPECT_EQ(lua_gettop(L), 2);
}

TEST(NativeCalls, ThreadsShareGlobalsAndExchangeValues) {
  ScriptState s;
  lua_State* L = s.L();
  lua_State* thread = lua_newthread(L);
  ASSERT_EQ(lua_type(L, -1), LUA_TTHREAD);
  EXPECT_EQ(lua_tothread(L, -1), thread);
  lua_pushnumber(L, 1);
  lua_pushstring(L, "two");
  lua_xmove(L, thread, 2);
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(lua_gettop(thread), 2);
  EXPECT_STREQ(lua_tostring(thread, 2), "two");
  ASSERT_EQ(s.run("shared = 'yes'"), "");
  lua_getglobal(thread, "shared");
  EXPECT_STREQ(lua_tostring(thread, -1), "yes");
}

int upvalue_types(lua_State* L) {
  lua_pushnumber(L, lua_type(L, lua_upvalueindex(1)));
  lua_pushnumber(L, lua_type(L, lua_upvalueindex(2)));
  lua_pushnumber(L, lua_type(L, lua_upvalueindex(3)));
  return 3;
}

TEST(NativeCalls, UpvaluesBeyondTheClosureAreNoValue) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushstring(L, "one");
  lua_pushboolean(L, 0);
  lua_pushcclosure(L, upvalue_types, 2);
  lua_setglobal(L, "upvalue_types");
  EXPECT_EQ(s.run("return upvalue_types()"), "4, 1, -1");
}

int check_box(lua_State* L) {
  void* p = luaL_checkudata(L, 1, "Box");
  lua_pushboolean(L, p != nullptr);
  return 1;
}

TEST(AuxiliaryLibrary, NamedMetatablesIdentifyUserdata) {
  ScriptState s;
  lua_State* L = s.L();
  EXPECT_EQ(luaL_newmetatable(L, "Box"), 1);
  EXPECT_EQ(luaL_newmetatable(L, "Box"), 0);  // already there: pushed as it is
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_settop(L, 0);
  lua_register(L, "check_box", check_box);
  lua_newuserdata(L, 4);
  luaL_getmetatable(L, "Box");
  lua_setmetatable(L, -2);
  lua_setglobal(L, "box");
  lua_newuserdata(L, 4);
  lua_setglobal(L, "plain");
  EXPECT_EQ(s.run("return check_box(box), check_box(plain), check_box({})"), "true, false, false");
}

int needs_number(lua_State* L) {
  luaL_checknumber(L, 2);
  return 0;
}

TEST(AuxiliaryLibrary, ArgumentErrorsCountFromTheMethodsReceiver) {
  ScriptState s;
  lua_State* L = s.L();
  lua_register(L, "needs_number", needs_number);
  ASSERT_EQ(s.run("obj = {check = needs_number} return 1"), "1");
  EXPECT_EQ(s.run("obj:check('x')"), "error: test:1: bad argument #1 to `check' (number expected, got string)");
  EXPECT_EQ(s.run("obj.check(obj, 'x')"), "error: test:1: bad argument #2 to `check' (number expected, got string)");
  EXPECT_EQ(s.run("needs_number(1, {})"), "error: test:1: bad argument #2 to `needs_number' (number expected, got table)");
}

int bad_self(lua_State* L) { return luaL_argerror(L, 1, "not a window"); }

TEST(AuxiliaryLibrary, BadReceiverIsReportedAsBadSelf) {
  ScriptState s;
  lua_register(s.L(), "bad_self", bad_self);
  EXPECT_EQ(s.run("local o = {m = bad_self} o:m()"), "error: test:1: calling `m' on bad self (not a window)");
}

}  // namespace
