// Exposing native functions to scripts.
//
// A script-visible native is a native closure with exactly one upvalue: a full userdata
// (the record) holding either a plain function pointer, or an object pointer followed by a
// member-function pointer. The closure's function is a thunk made for the target's
// signature: it reads the record from its upvalue, converts the script arguments, calls the
// target and pushes its result.
//
// Conversions: string parameters (str, const char*) take the argument's text, the empty
// string for anything that is neither a string nor a number; numeric parameters take
// lua_tonumber (integers truncated toward zero, clamped to the type's range); bool takes
// the argument's truth. Results: str and const char* push a string, bool a boolean,
// numbers a number, void nothing.
//
// Registering again under the same name replaces the earlier function.
#pragma once

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/base/str.h"
#include "core/lua/lua.h"
#include "core/script/lua_stack.h"

namespace native_binding {

template <class T>
struct Argument;

template <>
struct Argument<str> {
  static str Get(lua_State* L, int index) { return GetLuaString(L, index); }
};
template <>
struct Argument<const str&> : Argument<str> {};
template <>
struct Argument<const char*> {
  // The argument stays on the stack for the whole call, so its text outlives the target.
  static const char* Get(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return "";
    const char* text = lua_tostring(L, index);
    return text ? text : "";
  }
};
template <>
struct Argument<bool> {
  static bool Get(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
};

// Truncates toward zero; NaN gives 0 and values beyond the type's range its nearest end.
template <class Integer>
Integer TruncateNumber(lua_Number value) {
  using Limits = std::numeric_limits<Integer>;
  if (std::isnan(value)) return 0;
  if (value <= static_cast<lua_Number>(Limits::lowest())) return Limits::lowest();
  if (value >= static_cast<lua_Number>(Limits::max())) return Limits::max();
  return static_cast<Integer>(value);
}

template <class T>
requires std::is_arithmetic_v<T>
struct Argument<T> {
  static T Get(lua_State* L, int index) {
    const lua_Number value = lua_tonumber(L, index);
    if constexpr (std::is_integral_v<T>)
      return TruncateNumber<T>(value);
    else
      return static_cast<T>(value);
  }
};

inline int PushResult(lua_State* L, const str& value) { return PushLuaString(L, value), 1; }
inline int PushResult(lua_State* L, const char* value) { return lua_pushstring(L, value ? value : ""), 1; }
inline int PushResult(lua_State* L, bool value) { return lua_pushboolean(L, value ? 1 : 0), 1; }
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) int PushResult(lua_State* L, T value) {
  lua_pushnumber(L, static_cast<lua_Number>(value));
  return 1;
}

// Converts arguments 1..n, calls `target` with them and pushes what it answers.
template <class R, class... A, class Target, size_t... I>
int CallWithArguments(lua_State* L, Target&& target, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    target(Argument<A>::Get(L, static_cast<int>(I) + 1)...);
    return 0;
  } else {
    return PushResult(L, target(Argument<A>::Get(L, static_cast<int>(I) + 1)...));
  }
}

// Copies the record out of upvalue 1 (userdata blocks need not be aligned for the type).
template <class Record>
Record ReadRecord(lua_State* L) {
  Record record;
  std::memcpy(&record, lua_touserdata(L, lua_upvalueindex(1)), sizeof record);
  return record;
}

template <class R, class... A>
struct FunctionRecord {
  R (*function)(A...);

  static int Thunk(lua_State* L) {
    const FunctionRecord record = ReadRecord<FunctionRecord>(L);
    return CallWithArguments<R, A...>(L, record.function, std::index_sequence_for<A...>{});
  }
};

template <class C, class Method, class R, class... A>
struct MethodRecord {
  C* object;
  Method method;

  static int Thunk(lua_State* L) {
    const MethodRecord record = ReadRecord<MethodRecord>(L);
    auto call = [&](auto&&... arguments) -> R {
      return (record.object->*record.method)(std::forward<decltype(arguments)>(arguments)...);
    };
    return CallWithArguments<R, A...>(L, call, std::index_sequence_for<A...>{});
  }
};

// Stores a closure of `thunk` over a copy of `record` in the globals under `name`.
template <class Record>
void RegisterRecord(lua_State* L, const char* name, const Record& record) {
  static_assert(std::is_trivially_copyable_v<Record>);
  TLuaStackGuard guard(L);
  lua_pushstring(L, name);
  void* block = lua_newuserdata(L, sizeof record);
  std::memcpy(block, &record, sizeof record);
  lua_pushcclosure(L, &Record::Thunk, 1);
  lua_settable(L, LUA_GLOBALSINDEX);
}

}  // namespace native_binding

// Makes a free function callable from scripts as the global `name`.
template <class R, class... A>
void RegisterLuaFunction(lua_State* L, const char* name, R (*function)(A...)) {
  native_binding::RegisterRecord(L, name, native_binding::FunctionRecord<R, A...>{function});
}

// Makes a member function, called on `object`, callable from scripts as the global `name`.
// The object must outlive the global, or the global must be removed first.
template <class C, class R, class... A>
void RegisterLuaMethod(lua_State* L, const char* name, C* object, R (C::*method)(A...)) {
  using Record = native_binding::MethodRecord<C, R (C::*)(A...), R, A...>;
  native_binding::RegisterRecord(L, name, Record{object, method});
}

template <class C, class R, class... A>
void RegisterLuaMethod(lua_State* L, const char* name, C* object, R (C::*method)(A...) const) {
  using Record = native_binding::MethodRecord<C, R (C::*)(A...) const, R, A...>;
  native_binding::RegisterRecord(L, name, Record{object, method});
}

// Removes a registered function: the global becomes nil.
inline void UnregisterLuaFunction(lua_State* L, const char* name) {
  TLuaStackGuard guard(L);
  lua_pushstring(L, name);
  lua_pushnil(L);
  lua_settable(L, LUA_GLOBALSINDEX);
}
