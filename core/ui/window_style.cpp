#include "core/ui/window_style.h"

#include <cmath>

#include "core/base/log.h"
#include "core/script/lua_function.h"
#include "core/script/lua_stack.h"
#include "core/script/lua_table.h"

namespace {

// Replaces the table (or, for a window's own table, any value) on top with table[key];
// a spec that is not a table makes the key a global.
void LookUp(lua_State* L, const char* key) {
  lua_pushstring(L, key);
  if (lua_istable(L, -2)) {
    lua_gettable(L, -2);
  } else {
    lua_gettable(L, LUA_GLOBALSINDEX);
  }
  lua_remove(L, -2);
}

// Replaces the table on top with the next table to consult: the default style after the
// spec table, then each style's "parent".
void NextStyle(lua_State* L, bool first) {
  if (first) {
    lua_pushstring(L, "gCurrentDefaultStyle");
    lua_gettable(L, LUA_GLOBALSINDEX);
  } else {
    lua_pushstring(L, "parent");
    lua_gettable(L, -2);
  }
  lua_remove(L, -2);
}

}  // namespace

bool FindStyleKey(lua_State* L, const char* key) {
  // Stack on entry: spec. The table consulted is kept below the value read from it.
  lua_pushvalue(L, -1);
  LookUp(L, key);  // spec, value
  for (int link = 0;; ++link) {
    if (!lua_isnil(L, -1)) {
      lua_remove(L, -2);  // value
      return true;
    }
    lua_pop(L, 1);  // table
    if (link > TWindowStyle::kMaxParentChain) {
      DebugLog("ERROR: Window style chain longer than %d tables looking for '%s'", TWindowStyle::kMaxParentChain,
               key);
      lua_pop(L, 1);
      return false;
    }
    NextStyle(L, link == 0);  // next
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      return false;
    }
    lua_pushvalue(L, -1);
    LookUp(L, key);  // next, value
  }
}

// A value the getter cannot read is a slip in a window spec table: it reads as the
// getter's fallback (0 or ""), and the log says where.
void TWindowStyle::ReportUnreadable(lua_State* L, const char* key, const char* wanted) const {
  const str name(key);
  for (const str& reported : reported_)
    if (reported == name) return;
  reported_.push_back(name);
  DebugLog("ERROR: Window style key '%s' holds a %s, not %s", key, lua_typename(L, lua_type(L, -1)), wanted);
}

template <class Convert>
bool TWindowStyle::Read(const char* key, Convert convert) const {
  lua_State* L = spec_.GetState();
  TLuaStackGuard guard(L);
  bool found = false;
  auto body = [&](lua_State* state) {
    spec_.Push();
    found = FindStyleKey(state, key ? key : "");
    if (found) convert(state);
  };
  LuaCallProtected(L, body);
  return found;
}

double TWindowStyle::GetNumber(const char* key, double defaultValue) const {
  double value = defaultValue;
  Read(key, [&](lua_State* L) {
    if (!lua_isnumber(L, -1)) ReportUnreadable(L, key, "a number");
    value = lua_tonumber(L, -1);
  });
  return value;
}

int TWindowStyle::GetInt(const char* key, int defaultValue) const {
  const double value = GetNumber(key, defaultValue);
  // Out-of-range numbers would be undefined to convert; they clamp instead.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

str TWindowStyle::GetString(const char* key, const str& defaultValue) const {
  str value = defaultValue;
  Read(key, [&](lua_State* L) {
    if (!lua_isstring(L, -1)) ReportUnreadable(L, key, "text");
    value = GetLuaString(L, -1);
  });
  return value;
}

bool TWindowStyle::GetBool(const char* key, bool defaultValue) const {
  bool value = defaultValue;
  Read(key, [&](lua_State* L) {
    switch (const int type = lua_type(L, -1)) {
      case LUA_TBOOLEAN:
        value = lua_toboolean(L, -1) != 0;
        break;
      case LUA_TNUMBER:
        value = lua_tonumber(L, -1) != 0;
        break;
      case LUA_TSTRING:
        value = false;
        DebugLog("PopBool used on lua string %s", GetLuaString(L, -1).c_str());
        break;
      default:
        value = false;
        DebugLog("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d, a %s); read as false",
                 type, lua_typename(L, type));
        break;
    }
  });
  return value;
}

TColor TWindowStyle::GetColor(const char* key, const TColor& defaultValue) const {
  TColor value = defaultValue;
  Read(key, [&](lua_State* L) {
    float channel[4] = {0, 0, 0, 0};
    if (lua_istable(L, -1)) {
      for (int i = 0; i < 4; ++i) {
        lua_rawgeti(L, -1, i + 1);
        channel[i] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
      }
    }
    value = TColor(channel[0], channel[1], channel[2], channel[3]);
  });
  return value;
}

TLuaTable* TWindowStyle::GetTable(const char* key) const {
  TLuaTable* value = nullptr;
  Read(key, [&](lua_State* L) { value = new TLuaTable(L); });
  return value;
}

TLuaFunction* TWindowStyle::GetFunction(const char* key) const {
  TLuaFunction* value = nullptr;
  Read(key, [&](lua_State* L) { value = new TLuaFunction(L); });
  return value;
}
