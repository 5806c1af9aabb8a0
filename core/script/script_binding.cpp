#include "core/script/script_binding.h"

#include "core/lua/lauxlib.h"
#include "core/script/lua_stack.h"

namespace {

constexpr const char* kBoxMetatableKey = "fernhollow.scriptbinding";

// What the box in a closure's first upvalue points to: a weak hold on the binding's cell.
using CellHold = std::weak_ptr<void>;

void PushBoxMetatable(lua_State* L) {
  lua_pushstring(L, kBoxMetatableKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// True when the value at `index` is a box made here; no other userdata passes for one.
bool IsBox(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA) return false;
  if (!lua_getmetatable(L, index)) return false;
  PushBoxMetatable(L);
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same;
}

int CollectBox(lua_State* L) {
  if (IsBox(L, 1)) delete static_cast<CellHold*>(lua_touserdata(L, 1));
  return 0;
}

void InstallBoxMetatable(lua_State* L) {
  PushBoxMetatable(L);
  const bool installed = lua_istable(L, -1);
  lua_pop(L, 1);
  if (installed) return;
  lua_pushstring(L, kBoxMetatableKey);
  lua_newtable(L);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, &CollectBox);
  lua_rawset(L, -3);
  // Scripts get no hold on the metatable: calling its __gc by hand would free a hold that
  // the collector frees again later.
  lua_pushstring(L, "__metatable");
  lua_pushboolean(L, 0);
  lua_rawset(L, -3);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Pushes a box holding `cell` weakly.
void PushBox(lua_State* L, const std::shared_ptr<void>& cell) {
  InstallBoxMetatable(L);
  auto hold = std::make_unique<CellHold>(cell);
  lua_pushpointerbox(L, hold.get());
  PushBoxMetatable(L);
  lua_setmetatable(L, -2);
  // Only now does the box's __gc answer for the hold; a Lua error above leaves it with us.
  (void)hold.release();
}

// The cell the box at `index` holds; null when it is no box or its cell has gone.
std::shared_ptr<void> ReadBox(lua_State* L, int index) {
  if (!IsBox(L, index)) return nullptr;
  return static_cast<CellHold*>(lua_touserdata(L, index))->lock();
}

}  // namespace

TScriptBindingBase::TScriptBindingBase(lua_State* L, void* object) : L_(L) {
  if (!L_) return;
  cell_ = std::make_shared<TCell>();
  cell_->object = object;
}

void TScriptBindingBase::Register(const char* name, lua_CFunction thunk, const void* record, size_t size) {
  if (!IsBound()) return;
  TLuaStackGuard guard(L_);
  lua_pushstring(L_, name);
  PushBox(L_, cell_);
  std::memcpy(lua_newuserdata(L_, size), record, size);
  lua_pushstring(L_, name);
  lua_pushcclosure(L_, thunk, 3);
  lua_settable(L_, LUA_GLOBALSINDEX);
  names_.emplace_back(name);
}

void* TScriptBindingBase::BoundObject(lua_State* L) {
  const auto cell = std::static_pointer_cast<TCell>(ReadBox(L, lua_upvalueindex(1)));
  if (cell && cell->object) return cell->object;
  const char* name = lua_tostring(L, lua_upvalueindex(3));
  luaL_error(L, "%s was called after its owner closed", name ? name : "a bound function");
  return nullptr;
}

void TScriptBindingBase::Unbind(lua_State* current) {
  if (cell_ && current && current == L_) {
    TLuaStackGuard guard(L_);
    const int height = lua_gettop(L_);
    for (const str& name : names_) {
      lua_pushstring(L_, name.c_str());
      lua_rawget(L_, LUA_GLOBALSINDEX);
      // Ours only while its first upvalue is a box of this very cell.
      const bool ours =
          lua_iscfunction(L_, -1) && lua_getupvalue(L_, -1, 1) != nullptr && ReadBox(L_, -1) == cell_;
      lua_settop(L_, height);
      if (!ours) continue;
      lua_pushstring(L_, name.c_str());
      lua_pushnil(L_);
      lua_settable(L_, LUA_GLOBALSINDEX);
    }
  }
  cell_.reset();
  names_.clear();
  L_ = nullptr;
}
