// The collector and the allocator: weak tables, finalisers and their order, memory returned,
// the process-wide allocator with its flags and failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/lua/lauxlib.h"
#include "core/lua/lualib.h"
#include "core/lua/state.h"
#include "tests/core/lua/case_names.h"
#include "tests/core/lua/script_case.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptCase;
using lua_test::ScriptState;

class Collector : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Collector, BehavesAsScripted) {
  ScriptState s;
  EXPECT_EQ(s.run(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    WeakTables, Collector,
    ::testing::Values(
        ScriptCase{"local t = setmetatable({}, {__mode = 'v'}) t[1] = {} t[2] = 'str' t[3] = L\"w\" .. L\"s\" "
                   "local keep = {} t[4] = keep collectgarbage() return t[1], t[2], t[3], t[4] == keep",
                   "nil, \"str\", L[119,115], true"},
        ScriptCase{"local t = setmetatable({}, {__mode = 'k'}) t[{}] = 1 local k = {} t[k] = 2 collectgarbage() "
                   "local n = 0 for _ in pairs(t) do n = n + 1 end return n, t[k]",
                   "1, 2"},
        ScriptCase{"local t = setmetatable({}, {__mode = 'k'}) t[L\"w\" .. L\"x\"] = 1 t['n' .. 'x'] = 2 collectgarbage() "
                   "return t[L\"wx\"], t.nx",
                   "1, 2"},
        ScriptCase{"local t = setmetatable({}, {__mode = 'kv'}) t[1] = function() end t.f = print collectgarbage() "
                   "return t[1], t.f == print",
                   "nil, true"},
        ScriptCase{"local cache = setmetatable({}, {__mode = 'v'}) local function get(k) local v = cache[k] "
                   "if not v then v = {k} cache[k] = v end return v end local a = get(1) collectgarbage() "
                   "return get(1) == a",
                   "true"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Survival, Collector,
    ::testing::Values(
        ScriptCase{"local live = {} for i = 1, 2000 do live[i] = {i, tostring(i), function() return i end} end "
                   "collectgarbage() local s = 0 for i = 1, 2000 do s = s + live[i][3]() end return s, live[77][2]",
                   "4000000, \"77\""},
        ScriptCase{"local co = coroutine.create(function(a) local t = {a} coroutine.yield() return t[1] end) "
                   "coroutine.resume(co, 'kept') collectgarbage() collectgarbage() return coroutine.resume(co)",
                   "true, \"kept\""},
        ScriptCase{"local function mk() local x = {v = 5} return function() return x.v end end local f = mk() "
                   "for i = 1, 20000 do local junk = {i} end collectgarbage() return f()",
                   "5"},
        ScriptCase{"local fs = {} for i = 1, 100 do local co = coroutine.wrap(function() local up = i "
                   "fs[i] = function() return up end coroutine.yield() end) co() end collectgarbage() "
                   "return fs[1](), fs[100]()",
                   "1, 100"},
        ScriptCase{"local a, b = gcinfo() return type(a), type(b), b >= a", "\"number\", \"number\", true"}), lua_test::NameFromSource());

// Records the order in which finalisers run, through a global list.
void make_finalized(lua_State* L, int id) {
  lua_newuserdata(L, 8);
  lua_newtable(L);
  lua_pushliteral(L, "__gc");
  lua_getglobal(L, "record");
  lua_rawset(L, -3);
  lua_pushliteral(L, "id");
  lua_pushnumber(L, id);
  lua_rawset(L, -3);
  lua_setmetatable(L, -2);
}

const char* const RECORDER =
    "order = '' function record(u) order = order .. getmetatable(u).id end";

TEST(Finalizers, RunNewestFirstWhenUnreachable) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run(RECORDER), "");
  for (int id = 1; id <= 3; id++) {
    make_finalized(L, id);
    lua_pop(L, 1);
  }
  make_finalized(L, 9);  // still on the stack: survives
  EXPECT_EQ(s.run("collectgarbage() return order"), "\"321\"");
  EXPECT_EQ(s.run("collectgarbage() return order"), "\"321\"");
  lua_pop(L, 1);
  EXPECT_EQ(s.run("collectgarbage() return order"), "\"3219\"");
}

TEST(Finalizers, RunWhenTheStateCloses) {
  lua_State* L = lua_open();
  luaopen_base(L);
  ASSERT_EQ(luaL_loadbuffer(L, RECORDER, std::strlen(RECORDER), "=rec"), 0);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
  static std::string seen;
  seen.clear();
  lua_pushcfunction(L, [](lua_State* L) -> int {
    seen += "gc";
    (void)L;
    return 0;
  });
  lua_setglobal(L, "record");
  make_finalized(L, 1);
  lua_close(L);
  EXPECT_EQ(seen, "gc");
}

TEST(Finalizers, AnErrorInOneDoesNotStopTheOthers) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("order = '' function record(u) order = order .. getmetatable(u).id "
                  "if getmetatable(u).id == 2 then error('gc failed') end end"),
            "");
  for (int id = 1; id <= 3; id++) {
    make_finalized(L, id);
    lua_pop(L, 1);
  }
  EXPECT_EQ(s.run("collectgarbage() return order"), "\"321\"");
}

// A weak table that only an unreachable finalised userdata leads to is found late, while the
// userdata is kept for its finaliser: its dead entries must be cleared all the same, or the
// finaliser would read freed objects through it.
TEST(Finalizers, SeeWeakTablesReachedOnlyThroughThemCleared) {
  ScriptState s;
  lua_State* L = s.L();
  lua_pushcfunction(L, [](lua_State* L) -> int {  // make_proxy(mt): a userdata with metatable mt
    lua_newuserdata(L, 8);
    lua_pushvalue(L, 1);
    lua_setmetatable(L, -2);
    return 0;
  });
  lua_setglobal(L, "make_proxy");
  ASSERT_EQ(s.run("local mt = {__gc = function(u) local c = getmetatable(u).cache "
                  "seen = tostring(c[1] and c[1].x) .. ' ' .. tostring(c[2] and c[2]()) .. ' ' .. c.s end} "
                  "mt.cache = setmetatable({}, {__mode = 'v'}) "
                  "mt.cache[1] = {x = 1} mt.cache[2] = function() return 2 end mt.cache.s = 'kept' make_proxy(mt)"),
            "");
  EXPECT_EQ(s.run("collectgarbage() return seen"), "\"nil nil kept\"");
}

// A finaliser may collect again; the userdata still waiting for theirs must survive that.
TEST(Finalizers, ACollectionInsideAFinaliserKeepsTheOthersWaiting) {
  ScriptState s;
  lua_State* L = s.L();
  ASSERT_EQ(s.run("order = '' function record(u) order = order .. getmetatable(u).id collectgarbage() end"), "");
  for (int id = 1; id <= 3; id++) {
    make_finalized(L, id);
    lua_pop(L, 1);
  }
  EXPECT_EQ(s.run("collectgarbage() return order"), "\"321\"");
}

// A process-wide allocator that counts live bytes and can be told to fail.
struct CountingAllocator {
  long long live = 0;
  long long peak = 0;
  long long fail_after = -1;  // allocations left before one fails; -1: never
  bool saw_scratch_flag = false;
  bool saw_nonzero_zero_argument = false;
};

void* counting_alloc(void* ud, void* block, size_t old_size, size_t new_size, int zero, int flag) {
  auto* a = static_cast<CountingAllocator*>(ud);
  if (zero != 0) a->saw_nonzero_zero_argument = true;
  if (flag == 1) a->saw_scratch_flag = true;
  if (new_size == 0) {
    a->live -= static_cast<long long>(old_size);
    std::free(block);
    return nullptr;
  }
  if (a->fail_after == 0) return nullptr;
  if (a->fail_after > 0) a->fail_after--;
  void* result = std::realloc(block, new_size);
  if (result != nullptr) a->live += static_cast<long long>(new_size) - static_cast<long long>(old_size);
  if (a->live > a->peak) a->peak = a->live;
  return result;
}

class ProcessAllocator : public ::testing::Test {
 protected:
  void SetUp() override { lua_setdefaultallocator(counting_alloc, &counter); }
  void TearDown() override { lua_setdefaultallocator(nullptr, nullptr); }
  CountingAllocator counter;
};

TEST_F(ProcessAllocator, EveryByteComesBackWhenTheStateCloses) {
  {
    ScriptState s;
    EXPECT_EQ(s.run("local t = {} for i = 1, 5000 do t[i] = {i, 'x' .. i} end return 1"), "1");
    EXPECT_GT(counter.live, 0);
  }
  EXPECT_EQ(counter.live, 0);
  EXPECT_FALSE(counter.saw_nonzero_zero_argument);
}

TEST_F(ProcessAllocator, CollectionReturnsGarbage) {
  ScriptState s;
  ASSERT_EQ(s.run("junk = {} for i = 1, 20000 do junk[i] = {i} end return 1"), "1");
  long long with_junk = counter.live;
  ASSERT_EQ(s.run("junk = nil collectgarbage() return 1"), "1");
  EXPECT_LT(counter.live, with_junk / 2);
}

TEST_F(ProcessAllocator, TheCollectorKeepsUpWithDroppedTables) {
  ScriptState s;
  long long before = counter.live;
  EXPECT_EQ(s.run("local n = 0 for i = 1, 300000 do local t = {i, i + 1} n = n + t[2] end return n"),
            "45000450000");
  // A small table of garbage per pass, 300000 passes: without collection that is
  // tens of megabytes; the collector holds it to a small multiple of what is live.
  EXPECT_LT(counter.peak - before, 4 << 20);
}

TEST_F(ProcessAllocator, ScratchBuffersRaiseTheFlag) {
  ScriptState s;
  counter.saw_scratch_flag = false;
  EXPECT_EQ(s.run("local a = 'x' local b = 'y' return a .. b"), "\"xy\"");
  EXPECT_TRUE(counter.saw_scratch_flag);
}

TEST_F(ProcessAllocator, FailureRaisesTheMemoryError) {
  ScriptState s;
  counter.fail_after = 0;
  int status = luaL_loadbuffer(s.L(), "return {}", 9, "=oom");
  if (status == 0) status = lua_pcall(s.L(), 0, 1, 0);
  EXPECT_EQ(status, LUA_ERRMEM);
  EXPECT_STREQ(lua_tostring(s.L(), -1), "not enough memory");
  counter.fail_after = -1;
  lua_pop(s.L(), 1);
  EXPECT_EQ(s.run("return 'recovered'"), "\"recovered\"");
}

TEST(Allocation, HugeBlocksAreRefused) {
  ScriptState s;
  lua_pushcfunction(s.L(), [](lua_State* L) -> int {
    lua_newuserdata(L, 4294967293u);
    return 1;
  });
  EXPECT_NE(lua_pcall(s.L(), 0, 1, 0), 0);
  EXPECT_STREQ(lua_tostring(s.L(), -1), "memory allocation error: block too big");
}

TEST(Collector, SurvivesChurnOfEveryKindOfObject) {
  ScriptState s;
  EXPECT_EQ(s.run("local keep = {} for round = 1, 30 do\n"
                  "  local t = setmetatable({}, {__mode = 'k'})\n"
                  "  for i = 1, 300 do\n"
                  "    local co = coroutine.create(function(x) coroutine.yield(x) return {x} end)\n"
                  "    coroutine.resume(co, i)\n"
                  "    t[{i}] = co\n"
                  "    keep[i] = function() return i .. round end\n"
                  "  end\n"
                  "  collectgarbage()\n"
                  "end return keep[300]()"),
            "\"30030\"");
}

}  // namespace

namespace {

// A script that touches every kind of object, run with a collection at every check: any
// object the runtime forgets to keep reachable while it works is freed under its feet.
const char* const EVERYTHING =
    "local log = {}\n"
    "local function add(...) for i = 1, arg.n do log[table_size(log) + 1] = tostring(arg[i]) end end\n"
    "function table_size(t) local n = 0 for _ in pairs(t) do n = n + 1 end return n end\n"
    "local Point = {} Point.__index = Point\n"
    "Point.__add = function(a, b) return setmetatable({x = a.x + b.x}, Point) end\n"
    "Point.__concat = function(a, b) return 'P' .. a.x .. '|' .. b.x end\n"
    "local p = setmetatable({x = 1}, Point) + setmetatable({x = 2}, Point)\n"
    "add(p.x, p .. p)\n"
    "local co = coroutine.wrap(function(a) local s = a for i = 1, 3 do s = s .. coroutine.yield(s) end return s end)\n"
    "add(co('a'), co('b'), co('c'), co('d'))\n"
    "local weak = setmetatable({}, {__mode = 'v'}) weak[1] = {} weak[2] = 'kept'\n"
    "local ok, e = pcall(function() error({msg = 'tbl'}) end) add(ok, e.msg)\n"
    "add(select == nil, L\"w\" .. 1 .. L\"z\" == L\"w1z\")\n"
    "local fs = {} for i = 1, 5 do local j = i * 2 fs[i] = function() return j end end\n"
    "add(fs[1]() + fs[5](), weak[2])\n"
    "local big = {} for i = 1, 200 do big['k' .. i] = {i} end\n"
    "add(big.k150[1])\n"
    "local s = '' for i = 1, 30 do s = s .. i end add(s)\n"
    "local out = '' for i = 1, table_size(log) do out = out .. log[i] .. ',' end return out";

TEST(Collector, KeepsEverythingReachableWhenCollectingAtEveryCheck) {
  ScriptState normal;
  std::string expected = normal.run(EVERYTHING);
  ASSERT_EQ(expected.rfind("\"3,P3|3,a,ab,abc,abcd,false,", 0), 0u) << expected;
  ScriptState stressed;
  lua::G(stressed.L())->gc_stress = true;
  EXPECT_EQ(stressed.run(EVERYTHING), expected);
}

}  // namespace

namespace {

// Every allocation of a script run fails in turn: each run ends in success or the memory
// error, the state stays usable, and nothing leaks.
TEST(Allocation, FailingAnyAllocationIsReportedCleanly) {
  const std::string script =
      "local t = {} for i = 1, 40 do t[i] = {i, 'k' .. i, L\"w\" .. i} end "
      "local co = coroutine.create(function(a) local s = a .. 'x' coroutine.yield(s) return {s} end) "
      "coroutine.resume(co, 'y') coroutine.resume(co) "
      "local f = function(...) return arg.n end "
      "return setmetatable({}, {__index = function(_, k) return k .. k end}).ab, f(1, 2, 3)";
  int successes = 0;
  int failures = 0;
  for (long long n = 0; n < 3000 && successes == 0; n++) {
    CountingAllocator counter;
    lua_setdefaultallocator(counting_alloc, &counter);
    lua_State* L = lua_open();
    if (L != nullptr) {
      luaopen_base(L);
      lua_settop(L, 0);
      counter.fail_after = n;
      int status = luaL_loadbuffer(L, script.data(), script.size(), "=oom");
      if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
      counter.fail_after = -1;
      EXPECT_TRUE(status == 0 || status == LUA_ERRMEM) << "allocation " << n << ": " << lua_tostring(L, -1);
      (status == 0 ? successes : failures)++;
      lua_settop(L, 0);
      EXPECT_EQ(luaL_loadbuffer(L, "return 1", 8, "=after"), 0) << n;
      lua_close(L);
    }
    lua_setdefaultallocator(nullptr, nullptr);
    EXPECT_EQ(counter.live, 0) << n;
  }
  EXPECT_EQ(successes, 1);  // once enough allocations succeed, the script completes
  EXPECT_GT(failures, 100);
}

}  // namespace
