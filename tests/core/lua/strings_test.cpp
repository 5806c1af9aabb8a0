// The records of interned strings: wide strings carry tag 9, their units and a terminating zero
// unit, the string hash computed over units, and share one object per distinct unit sequence
// without ever being the narrow string of the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/lua/lauxlib.h"
#include "core/lua/lua_string.h"
#include "core/lua/state.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptState;

// The hash written out step by step from its definition: start with the length, then fold in
// every step-th unit from the last one down, step being one more than length / 32.
uint32_t reference_hash(const std::vector<lua_WChar>& units) {
  uint32_t h = static_cast<uint32_t>(units.size());
  size_t step = (units.size() >> 5) + 1;
  for (size_t i = units.size(); i >= step; i -= step) h = h ^ ((h << 5) + (h >> 2) + units[i - 1]);
  return h;
}

std::vector<lua_WChar> counting_units(size_t n, lua_WChar first) {
  std::vector<lua_WChar> units(n);
  for (size_t i = 0; i < n; i++) units[i] = static_cast<lua_WChar>(first + i * 257);
  return units;
}

TEST(WideStrings, HashIsTheStringHashOverUnits) {
  ScriptState s;
  const std::vector<lua_WChar> cases[] = {
      {},
      {'a'},
      {0x263A},
      {0xFFFF, 0x0001, 0x8000},
      counting_units(31, 0x4100),   // every unit folded in
      counting_units(32, 0x4100),   // step 2 from here on
      counting_units(100, 0xF000),  // step 4, units above 0x7FFF
  };
  for (const auto& units : cases) {
    lua::String* w = lua::new_wstring(s.L(), units.data(), units.size());
    EXPECT_EQ(w->hash, reference_hash(units)) << units.size() << " units";
  }
  // Two values worked out by hand: the empty string, and 1 ^ ((1 << 5) + (1 >> 2) + 97).
  EXPECT_EQ(lua::new_wstring(s.L(), nullptr, 0)->hash, 0u);
  const lua_WChar a = 'a';
  EXPECT_EQ(lua::new_wstring(s.L(), &a, 1)->hash, 128u);
}

TEST(WideStrings, RecordHoldsTagUnitsAndATerminatingZeroUnit) {
  ScriptState s;
  const lua_WChar units[] = {0x263A, 0, 'x'};
  lua::String* w = lua::new_wstring(s.L(), units, 3);
  EXPECT_EQ(w->tag, LUA_TWSTRING);
  EXPECT_EQ(w->tag, 9);
  EXPECT_EQ(w->len, 3u);
  EXPECT_EQ(w->reserved, 0);
  EXPECT_EQ(w->wdata()[0], 0x263A);
  EXPECT_EQ(w->wdata()[1], 0);
  EXPECT_EQ(w->wdata()[2], 'x');
  EXPECT_EQ(w->wdata()[3], 0);
}

TEST(WideStrings, EqualUnitsAreOneObjectAndNeverTheNarrowString) {
  ScriptState s;
  lua_State* L = s.L();
  const lua_WChar ab[] = {'a', 'b'};
  lua::String* first = lua::new_wstring(L, ab, 2);
  lua::String* second = lua::new_wstring(L, ab, 2);
  EXPECT_EQ(first, second);
  // "a\0b\0" read as bytes is exactly the units of L"ab" on this machine: still two objects.
  const char bytes[] = {'a', 0, 'b', 0};
  lua::String* narrow_same_bytes = lua::new_string(L, bytes, 4);
  EXPECT_NE(static_cast<void*>(narrow_same_bytes), static_cast<void*>(first));
  EXPECT_EQ(narrow_same_bytes->tag, LUA_TSTRING);
  // And the narrow "ab" hashes like L"ab" but is its own object.
  lua::String* narrow_ab = lua::new_string(L, "ab");
  EXPECT_EQ(narrow_ab->hash, first->hash);
  EXPECT_NE(static_cast<void*>(narrow_ab), static_cast<void*>(first));
}

TEST(WideStrings, InterningSurvivesStringTableGrowth) {
  ScriptState s;
  lua_State* L = s.L();
  const lua_WChar marker[] = {'m', 0x263A};
  lua_pushlwstring(L, marker, 2);  // on the stack, it stays alive through any collection
  const lua::String* kept = lua::str_of(L->top - 1);
  int size_before = G(L)->strings_size;
  for (int i = 0; i < 4 * size_before; i++) {
    lua_WChar u[] = {static_cast<lua_WChar>(i), static_cast<lua_WChar>(i >> 16)};
    lua::new_wstring(L, u, 2);
  }
  EXPECT_GT(G(L)->strings_size, size_before);
  EXPECT_EQ(lua::new_wstring(L, marker, 2), kept);
  lua_pop(L, 1);
}

}  // namespace

namespace {

// The length limits of a concatenation, checked before anything is copied: two strings are
// given the lengths of huge ones for the duration of one `..`.
TEST(Concatenation, LengthLimitsComeBeforeAnyCopy) {
  struct Case {
    bool wide;
    size_t first, second;
    const char* message;
  } cases[] = {
      {false, 2147483647u, 2147483647u, "join:1: string size overflow"},
      {false, 2147483647u, 2147483646u, "join:1: memory allocation error: block too big"},
      {true, 2147483647u, 2147483647u, "join:1: string size overflow"},
      {true, 4294967290u, 3u, "join:1: memory allocation error: block too big"},
  };
  for (const Case& c : cases) {
    ScriptState s;
    lua_State* L = s.L();
    const char* join = "return function(a, b) return a .. b end";
    ASSERT_EQ(luaL_loadbuffer(L, join, std::strlen(join), "=join"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    const lua_WChar units[] = {'w', '1', 0x263A};
    if (c.wide) {
      lua_pushlwstring(L, units, 2);
      lua_pushlwstring(L, units + 1, 2);
    } else {
      lua_pushstring(L, "unique left text");
      lua_pushstring(L, "unique right text");
    }
    lua::String* a = lua::str_of(L->top - 2);
    lua::String* b = lua::str_of(L->top - 1);
    size_t real_a = a->len, real_b = b->len;
    a->len = c.first;
    b->len = c.second;
    int status = lua_pcall(L, 2, 1, 0);
    a->len = real_a;
    b->len = real_b;
    EXPECT_NE(status, 0);
    EXPECT_STREQ(lua_tostring(L, -1), c.message) << c.first << " + " << c.second;
    lua_pop(L, 1);
  }
}

}  // namespace
