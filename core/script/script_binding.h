// Script functions bound to one native object for as long as that object keeps them.
//
// A window or a controller that offers scripts some of its member functions holds one
// TScriptBinding and registers the functions through it. Each becomes a global closure with
// three upvalues: a box with a weak hold on the binding's cell (the cell names the object),
// a record with the member function, and the function's name. The binding keeps the cell
// alive; when the binding goes, so does the cell, and a script that kept a bound function
// (in a local, a table, a callback) gets a script error naming the function instead of
// reaching a deleted object. No global pointer to the object is needed anywhere.
//
// Unbind also removes the globals that still hold this binding's functions; a function
// registered later under the same name, by another object, is left alone.
//
// Arguments and results convert as for RegisterLuaMethod (native_function.h).
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/str.h"
#include "core/lua/lua.h"
#include "core/script/native_function.h"

class TScriptBindingBase {
 public:
  TScriptBindingBase(const TScriptBindingBase&) = delete;
  TScriptBindingBase& operator=(const TScriptBindingBase&) = delete;
  TScriptBindingBase(TScriptBindingBase&&) noexcept = default;
  TScriptBindingBase& operator=(TScriptBindingBase&& other) noexcept = default;

  // Whether functions can be registered (made on a state and not yet unbound).
  bool IsBound() const { return L_ != nullptr && cell_ != nullptr; }
  // The names registered, in order.
  const std::vector<str>& GetNames() const { return names_; }

  // Cuts every closure of this binding off its object. When `current` is the state the
  // functions were registered in, the globals that still hold them become nil first; a
  // state that has gone (or a different one) is never touched, so the owner passes the state
  // it can still reach, or null.
  void Unbind(lua_State* current);

 protected:
  TScriptBindingBase() = default;
  TScriptBindingBase(lua_State* L, void* object);
  ~TScriptBindingBase() = default;

  // Stores the global `name`: a closure of `thunk` over this binding's cell, a copy of the
  // `size` bytes at `record`, and the name.
  void Register(const char* name, lua_CFunction thunk, const void* record, size_t size);

  // For the thunks: the object of the running bound function; a script error when it has
  // gone.
  static void* BoundObject(lua_State* L);

  template <class Record>
  static Record ReadRecord(lua_State* L) {
    Record record;
    std::memcpy(&record, lua_touserdata(L, lua_upvalueindex(2)), sizeof record);
    return record;
  }

 private:
  struct TCell {
    void* object = nullptr;
  };

  lua_State* L_ = nullptr;
  std::shared_ptr<TCell> cell_;
  std::vector<str> names_;
};

// The binding of an object of class C: only C's member functions can be registered, so the
// thunks always find the type they were made for.
template <class C>
class TScriptBinding : public TScriptBindingBase {
 public:
  // Unbound: registers nothing.
  TScriptBinding() = default;
  // Functions registered through this binding run on `object`; without a state (null) the
  // binding stays unbound.
  TScriptBinding(lua_State* L, C& object) : TScriptBindingBase(L, &object) {}

  template <class R, class... A>
  void Method(const char* name, R (C::*method)(A...)) {
    Add<R (C::*)(A...), R, A...>(name, method);
  }
  template <class R, class... A>
  void Method(const char* name, R (C::*method)(A...) const) {
    Add<R (C::*)(A...) const, R, A...>(name, method);
  }

 private:
  template <class M, class R, class... A>
  struct MethodRecord {
    M method;

    static int Thunk(lua_State* L) {
      C* object = static_cast<C*>(BoundObject(L));
      const MethodRecord record = ReadRecord<MethodRecord>(L);
      auto call = [&](auto&&... arguments) -> R {
        return (object->*record.method)(std::forward<decltype(arguments)>(arguments)...);
      };
      return native_binding::CallWithArguments<R, A...>(L, call, std::index_sequence_for<A...>{});
    }
  };

  template <class M, class R, class... A>
  void Add(const char* name, M method) {
    using Record = MethodRecord<M, R, A...>;
    static_assert(std::is_trivially_copyable_v<Record>);
    const Record record{method};
    Register(name, &Record::Thunk, &record, sizeof record);
  }
};
