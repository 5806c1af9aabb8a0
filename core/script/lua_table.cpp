#include "core/script/lua_table.h"

#include "core/script/lua_stack.h"
#include "core/script/script.h"

namespace {

// A field named by a string key, or by a number index when `name` is null.
struct FieldKey {
  const char* name;
  int index;
};

FieldKey Named(const char* name) { return FieldKey{name ? name : "", 0}; }
FieldKey Numbered(int index) { return FieldKey{nullptr, index}; }

// Pushes table[key] (metamethods apply) on the current frame.
void PushField(lua_State* L, const TLuaObjectWrapper& table, FieldKey key) {
  table.Push();
  if (key.name)
    lua_pushstring(L, key.name);
  else
    lua_pushnumber(L, key.index);
  lua_gettable(L, -2);
}

// Reads one field under protection: `read` converts the field on top of the stack. When
// the read fails where no script call could catch the error, the answer is `fallback`, as
// for a nil field.
template <class Result, class Read>
Result ReadField(const TLuaObjectWrapper& table, FieldKey key, const Result& fallback, Read read) {
  lua_State* L = table.GetState();
  TLuaStackGuard guard(L);
  Result result = fallback;
  auto body = [&](lua_State* state) {
    PushField(state, table, key);
    result = read(state);
  };
  LuaCallProtected(L, body);
  return result;
}

str FieldAsString(const TLuaObjectWrapper& table, FieldKey key, const str& defaultValue) {
  return ReadField<str>(table, key, defaultValue,
                        [&](lua_State* L) { return lua_isnil(L, -1) ? defaultValue : GetLuaString(L, -1); });
}

double FieldAsNumber(const TLuaObjectWrapper& table, FieldKey key, double defaultValue) {
  return ReadField<double>(table, key, defaultValue, [&](lua_State* L) {
    return lua_isnil(L, -1) ? defaultValue : static_cast<double>(lua_tonumber(L, -1));
  });
}

TLuaTable* FieldAsTable(const TLuaObjectWrapper& table, FieldKey key) {
  return ReadField<TLuaTable*>(table, key, nullptr, [](lua_State* L) -> TLuaTable* {
    if (!lua_istable(L, -1)) return nullptr;
    return new TLuaTable(L);
  });
}

// Element i of the table on top, or the fallback when it is nil.
float ColorComponent(lua_State* L, int element, float fallback) {
  lua_rawgeti(L, -1, element);
  const float value = lua_isnil(L, -1) ? fallback : static_cast<float>(lua_tonumber(L, -1));
  lua_pop(L, 1);
  return value;
}

TColor FieldAsColor(const TLuaObjectWrapper& table, FieldKey key, const TColor& defaultValue) {
  return ReadField<TColor>(table, key, defaultValue, [&](lua_State* L) {
    if (!lua_istable(L, -1)) return defaultValue;
    return TColor(ColorComponent(L, 1, defaultValue.r), ColorComponent(L, 2, defaultValue.g),
                  ColorComponent(L, 3, defaultValue.b), ColorComponent(L, 4, defaultValue.a));
  });
}

}  // namespace

str TLuaTable::GetString(const char* key, const str& defaultValue) const {
  return FieldAsString(*this, Named(key), defaultValue);
}

str TLuaTable::GetStringAt(int index, const str& defaultValue) const {
  return FieldAsString(*this, Numbered(index), defaultValue);
}

double TLuaTable::GetNumber(const char* key, double defaultValue) const {
  return FieldAsNumber(*this, Named(key), defaultValue);
}

double TLuaTable::GetNumberAt(int index, double defaultValue) const {
  return FieldAsNumber(*this, Numbered(index), defaultValue);
}

bool TLuaTable::GetBool(const char* key, bool defaultValue) const {
  return ReadField<bool>(*this, Named(key), defaultValue, [&](lua_State* L) {
    return lua_isnil(L, -1) ? defaultValue : lua_toboolean(L, -1) != 0;
  });
}

TLuaTable* TLuaTable::GetTable(const char* key) const { return FieldAsTable(*this, Named(key)); }

TLuaTable* TLuaTable::GetTableAt(int index) const { return FieldAsTable(*this, Numbered(index)); }

TColor TLuaTable::GetColor(const char* key, const TColor& defaultValue) const {
  return FieldAsColor(*this, Named(key), defaultValue);
}

TColor TLuaTable::GetColorAt(int index, const TColor& defaultValue) const {
  return FieldAsColor(*this, Numbered(index), defaultValue);
}

TLuaTable* TLuaTable::Next(TLuaObjectWrapper*& key) const {
  TLuaStackGuard guard(L_);
  TLuaObjectWrapper* nextKey = nullptr;
  TLuaTable* nextValue = nullptr;
  auto body = [&](lua_State* L) {
    Push();
    if (key)
      key->Push();
    else
      lua_pushnil(L);
    if (lua_next(L, -2) == 0) return;
    nextValue = new TLuaTable(L);        // pops the value
    nextKey = new TLuaObjectWrapper(L);  // pops the key
  };
  LuaCallProtected(L_, body);
  delete key;
  key = nextKey;
  return nextValue;
}

bool TLuaTable::AttachToScript() {
  TScript* script = nullptr;
  {
    TLuaStackGuard guard(L_);
    lua_pushstring(L_, "_SCRIPT");
    lua_rawget(L_, LUA_GLOBALSINDEX);
    if (lua_islightuserdata(L_, -1)) script = static_cast<TScript*>(lua_touserdata(L_, -1));
  }
  if (!script) return false;
  script->AttachHandle(this);
  return true;
}
