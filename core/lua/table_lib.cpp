// The table library: list operations over the integer keys 1..n of a table, where n is the
// table's size as the auxiliary library keeps it (its field "n", a size set by setn, or the
// count of elements before the first nil).
#include <new>
#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/lua/number_cast.h"
#include "core/lua/standard_libs.h"

namespace {

using lua::clamp_to_int;

int checked_size(lua_State* L, int arg) {
  luaL_checktype(L, arg, LUA_TTABLE);
  return luaL_getn(L, arg);
}

int check_int(lua_State* L, int arg) { return clamp_to_int(luaL_checknumber(L, arg)); }
int opt_int(lua_State* L, int arg, int def) {
  return lua_isnoneornil(L, arg) ? def : check_int(L, arg);
}

int tab_foreachi(lua_State* L) {
  int n = checked_size(L, 1);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  for (int i = 1; i <= n; i++) {
    lua_pushvalue(L, 2);
    lua_pushnumber(L, i);
    lua_rawgeti(L, 1, i);
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;  // the function's answer stops the walk
    lua_pop(L, 1);
  }
  return 0;
}

int tab_foreach(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  lua_pushnil(L);
  while (lua_next(L, 1)) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -3);  // key
    lua_pushvalue(L, -3);  // value
    lua_call(L, 2, 1);
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 2);  // the answer and the value; the key stays for lua_next
  }
  return 0;
}

int tab_getn(lua_State* L) {
  lua_pushnumber(L, checked_size(L, 1));
  return 1;
}

int tab_setn(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_setn(L, 1, check_int(L, 2));
  return 0;
}

// insert(t, value) appends; insert(t, pos, value) shifts pos..n up by one first.
int tab_insert(lua_State* L) {
  int value = lua_gettop(L);
  long long n = static_cast<long long>(checked_size(L, 1)) + 1;
  long long pos;
  if (value == 2) {
    pos = n;
  } else {
    pos = check_int(L, 2);
    if (pos > n) n = pos;  // inserting past the end grows the list to pos
    value = 3;
  }
  luaL_setn(L, 1, clamp_to_int(static_cast<lua_Number>(n)));
  for (long long i = n - 1; i >= pos; i--) {
    lua_rawgeti(L, 1, static_cast<int>(i));
    lua_rawseti(L, 1, static_cast<int>(i + 1));
  }
  lua_pushvalue(L, value);
  lua_rawseti(L, 1, clamp_to_int(static_cast<lua_Number>(pos)));
  return 0;
}

// remove(t [, pos]) takes out t[pos] (default the last), shifts the rest down and answers it.
// A position outside 1..n changes nothing: shifting from there would drop the last element.
int tab_remove(lua_State* L) {
  int n = checked_size(L, 1);
  int pos = opt_int(L, 2, n);
  if (n <= 0 || pos < 1 || pos > n) return 0;
  luaL_setn(L, 1, n - 1);
  lua_rawgeti(L, 1, pos);
  for (; pos < n; pos++) {
    lua_rawgeti(L, 1, pos + 1);
    lua_rawseti(L, 1, pos);
  }
  lua_pushnil(L);
  lua_rawseti(L, 1, n);
  return 1;
}

int tab_concat(lua_State* L) {
  size_t separator_length;
  const char* separator = luaL_optlstring(L, 2, "", &separator_length);
  long long i = opt_int(L, 3, 1);
  long long last = opt_int(L, 4, 0);
  luaL_checktype(L, 1, LUA_TTABLE);
  if (last == 0) last = luaL_getn(L, 1);
  std::string out;
  bool out_of_memory = false;
  for (; i <= last; i++) {
    lua_rawgeti(L, 1, static_cast<int>(i));
    int type = lua_type(L, -1);
    luaL_argcheck(L, type == LUA_TSTRING || type == LUA_TNUMBER, 1, "table contains non-strings");
    try {
      out.append(lua_tostring(L, -1), lua_strlen(L, -1));
      if (i != last) out.append(separator, separator_length);
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
    }
    if (out_of_memory) return luaL_error(L, "not enough memory");
    lua_pop(L, 1);
  }
  lua_pushlstring(L, out.data(), out.size());
  return 1;
}

// Sorting: a quicksort over t[lo..hi] with a median-of-three pivot. The order is the function
// in argument 2 when there is one, else the language's `<`. An order function that is not a
// consistent "less than" can push a scan past its range; that is reported instead of reading
// past the list.
class Sorter {
 public:
  explicit Sorter(lua_State* L) : L_(L), has_function_(!lua_isnil(L, 2)) {}

  void sort(int lo, int hi) {
    while (lo < hi) {
      // Order t[lo] <= t[mid] <= t[hi].
      if (less_elements(hi, lo)) swap(lo, hi);
      if (hi - lo == 1) return;
      int mid = lo + (hi - lo) / 2;
      if (less_elements(mid, lo)) {
        swap(mid, lo);
      } else if (less_elements(hi, mid)) {
        swap(mid, hi);
      }
      if (hi - lo == 2) return;
      // The pivot goes to hi - 1; t[lo] and t[hi] bound the scans.
      lua_rawgeti(L_, 1, mid);
      int pivot = lua_gettop(L_);
      swap(mid, hi - 1);
      int i = lo;
      int j = hi - 1;
      for (;;) {
        while (less_than_pivot(++i, pivot, true)) {
          if (i >= hi) invalid_order();
        }
        while (less_than_pivot(--j, pivot, false)) {
          if (j <= lo) invalid_order();
        }
        if (j < i) break;
        swap(i, j);
      }
      lua_pop(L_, 1);
      swap(hi - 1, i);
      // Recurse into the smaller part and loop on the larger, so the depth stays logarithmic.
      if (i - lo < hi - i) {
        sort(lo, i - 1);
        lo = i + 1;
      } else {
        sort(i + 1, hi);
        hi = i - 1;
      }
    }
  }

 private:
  void invalid_order() { luaL_error(L_, "invalid order function for sorting"); }

  // Compares the values at stack positions a and b.
  bool less(int a, int b) {
    if (!has_function_) return lua_lessthan(L_, a, b) != 0;
    lua_pushvalue(L_, 2);
    lua_pushvalue(L_, a);
    lua_pushvalue(L_, b);
    lua_call(L_, 2, 1);
    bool result = lua_toboolean(L_, -1) != 0;
    lua_pop(L_, 1);
    return result;
  }

  bool less_elements(int i, int j) {
    lua_rawgeti(L_, 1, i);
    lua_rawgeti(L_, 1, j);
    int top = lua_gettop(L_);
    bool result = less(top - 1, top);
    lua_pop(L_, 2);
    return result;
  }

  // t[i] < pivot, or with `element_first` false, pivot < t[i].
  bool less_than_pivot(int i, int pivot, bool element_first) {
    lua_rawgeti(L_, 1, i);
    int top = lua_gettop(L_);
    bool result = element_first ? less(top, pivot) : less(pivot, top);
    lua_pop(L_, 1);
    return result;
  }

  void swap(int i, int j) {
    lua_rawgeti(L_, 1, i);
    lua_rawgeti(L_, 1, j);
    lua_rawseti(L_, 1, i);
    lua_rawseti(L_, 1, j);
  }

  lua_State* L_;
  bool has_function_;
};

int tab_sort(lua_State* L) {
  int n = checked_size(L, 1);
  luaL_checkstack(L, 40, "");
  if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_settop(L, 2);
  Sorter(L).sort(1, n);
  return 0;
}

const luaL_reg TABLE_FUNCTIONS[] = {
    {"concat", tab_concat},
    {"foreach", tab_foreach},
    {"foreachi", tab_foreachi},
    {"getn", tab_getn},
    {"setn", tab_setn},
    {"sort", tab_sort},
    {"insert", tab_insert},
    {"remove", tab_remove},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_table(lua_State* L) {
  luaL_openlib(L, LUA_TABLIBNAME, TABLE_FUNCTIONS, 0);
  return 1;
}
