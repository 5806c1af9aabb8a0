#include "core/particle/particle_compiler.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "core/base/log.h"
#include "core/lua/lauxlib.h"
#include "core/particle/lua_particle_system.h"
#include "core/particle/particle_operations.h"

namespace {

// Cuts the pending list back to its length on entry unless the compilation is kept: a
// rejected node, or a script error passing through, leaves no partial code behind.
class PendingMark {
 public:
  explicit PendingMark(TParticleStream& pending) : pending_(pending), size_(pending.size()) {}
  ~PendingMark() {
    if (!kept_ && pending_.size() > size_) pending_.resize(size_);
  }
  PendingMark(const PendingMark&) = delete;
  PendingMark& operator=(const PendingMark&) = delete;
  void Keep() { kept_ = true; }

 private:
  TParticleStream& pending_;
  size_t size_;
  bool kept_ = false;
};

void Append(TParticleStream& pending, std::shared_ptr<TParticleFunction> operation) {
  TParticleStreamItem item;
  item.operation = std::move(operation);
  pending.push_back(item);
}

// A literal of 1 to 4 numbers from elements 1..n of the table at `index`.
int CompileLiteral(lua_State* L, int index, int n, TParticleStream& pending) {
  float v[4] = {};
  for (int i = 0; i < n && i < 4; ++i) {
    lua_rawgeti(L, index, i + 1);
    v[i] = static_cast<float>(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
  switch (n) {
    case 1: Append(pending, std::make_shared<FPush<float>>(v[0])); return 1;
    case 2: Append(pending, std::make_shared<FPush<TVec2>>(TVec2(v[0], v[1]))); return 2;
    case 3: Append(pending, std::make_shared<FPush<TVec3>>(TVec3(v[0], v[1], v[2]))); return 3;
    case 4: Append(pending, std::make_shared<FPush<TVec4>>(TVec4(v[0], v[1], v[2], v[3]))); return 4;
    default: return kParticleNoResult;
  }
}

// The operation's name when `cmd` (at the top of the stack) names one: a non-empty string,
// or a number as its text.
std::string OperationName(lua_State* L) {
  const int type = lua_type(L, -1);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return std::string();
  lua_pushvalue(L, -1);  // converting a number in place must not change the table's field
  const char* text = lua_tostring(L, -1);
  std::string name = text ? std::string(text, lua_strlen(L, -1)) : std::string();
  lua_pop(L, 1);
  return name;
}

// An operation node: its operands compiled by the library's CompileParameters, then the
// operation itself. `operands` is a stack index of a table (or 0 for none).
int CompileNode(lua_State* L, const std::string& name, int operands, TLuaParticleSystem& system) {
  const int n = operands ? luaL_getn(L, operands) : 0;
  if (n > kParticleMaxArgs) {
    DebugLog("Particle operation %s with %d operands: at most %d are allowed", name.c_str(), n, kParticleMaxArgs);
    return kParticleNoResult;
  }
  uint8_t widths[kParticleMaxArgs] = {};
  if (n > 0) {
    lua_getglobal(L, "CompileParameters");
    lua_pushvalue(L, operands);
    lua_call(L, 1, 1);
    const int sizes = lua_gettop(L);
    for (int k = 0; k < n; ++k) {
      lua_rawgeti(L, sizes, k + 1);
      const bool present = lua_type(L, -1) == LUA_TNUMBER;
      const lua_Number width = lua_tonumber(L, -1);
      lua_pop(L, 1);
      // An operand without code would leave the operation reading the wrong slots.
      if (!present || !(width >= 0 && width <= 255)) {
        DebugLog("Particle operation %s: operand %d compiles to nothing", name.c_str(), k + 1);
        return kParticleNoResult;
      }
      widths[k] = static_cast<uint8_t>(width);
    }
    lua_pop(L, 1);
  }
  std::shared_ptr<TParticleFunction> operation = system.CreateFunction(str(name.c_str()));
  if (!operation) return kParticleNoResult;
  TParticleStreamItem item;
  item.operation = operation;
  item.argc = static_cast<uint8_t>(n);
  for (int k = 0; k < n; ++k) item.argWidths[k] = widths[k];
  system.GetPendingList().push_back(item);
  return operation->ResultWidth(item.argc, item.argWidths);
}

int CompileTable(lua_State* L, int index, TLuaParticleSystem& system) {
  const int n = luaL_getn(L, index);
  bool allNumbers = true;
  for (int i = 1; i <= n && allNumbers; ++i) {
    lua_rawgeti(L, index, i);
    allNumbers = lua_isnumber(L, -1) != 0;
    lua_pop(L, 1);
  }
  lua_pushstring(L, "cmd");
  lua_rawget(L, index);
  const bool hasCmd = !lua_isnil(L, -1);
  const std::string name = OperationName(L);
  lua_pop(L, 1);
  if (!hasCmd && allNumbers) return CompileLiteral(L, index, n, system.GetPendingList());

  if (name.empty()) return CompileNode(L, "fVec", index, system);  // a vector of expressions
  lua_pushstring(L, "params");
  lua_rawget(L, index);
  const int params = lua_istable(L, -1) ? lua_gettop(L) : 0;
  const int width = CompileNode(L, name, params, system);
  lua_pop(L, 1);
  return width;
}

}  // namespace

int CompileParticleParam(lua_State* L, int index, TLuaParticleSystem& system) {
  if (index < 0) index = lua_gettop(L) + index + 1;
  TParticleStream& pending = system.GetPendingList();
  PendingMark mark(pending);
  const int top = lua_gettop(L);
  int width = kParticleNoResult;
  switch (lua_type(L, index)) {
    case LUA_TNUMBER:
      Append(pending, std::make_shared<FPush<float>>(static_cast<float>(lua_tonumber(L, index))));
      width = 1;
      break;
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA: {
      // A member handle: the pointer's bits hold offset and width.
      const uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(lua_touserdata(L, index)));
      std::shared_ptr<FGetParticleParam> member = FGetParticleParam::FromHandle(handle);
      TParticleStreamItem item;
      item.operation = member;
      item.argWidths[0] = static_cast<uint8_t>(member->GetOffset() & 0xFF);
      item.argWidths[1] = member->GetWidth();
      pending.push_back(item);
      width = member->GetWidth();
      break;
    }
    case LUA_TTABLE: width = CompileTable(L, index, system); break;
    default: break;
  }
  lua_settop(L, top);
  if (width != kParticleNoResult) mark.Keep();
  return width;
}
