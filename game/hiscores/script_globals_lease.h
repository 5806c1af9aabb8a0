#pragma once
// TScriptGlobalsLease: script globals that belong to one window. Each name's earlier value
// is kept when the window registers its function, and put back when the lease ends, so a
// window that borrows a name another part of the program uses (the game-state store's
// "GetState") does not take it away for the rest of the run.

#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/script/native_function.h"

class TLuaObjectWrapper;

class TScriptGlobalsLease {
 public:
  // On the installed window script's state; without one, nothing is registered.
  TScriptGlobalsLease();
  ~TScriptGlobalsLease();
  TScriptGlobalsLease(const TScriptGlobalsLease&) = delete;
  TScriptGlobalsLease& operator=(const TScriptGlobalsLease&) = delete;

  template <class C, class R, class... A>
  void Register(const char* name, C* object, R (C::*method)(A...)) {
    if (!L_) return;
    Keep(name);
    RegisterLuaMethod(L_, name, object, method);
  }
  template <class C, class R, class... A>
  void Register(const char* name, C* object, R (C::*method)(A...) const) {
    if (!L_) return;
    Keep(name);
    RegisterLuaMethod(L_, name, object, method);
  }

  lua_State* GetState() const { return L_; }

 private:
  struct Kept {
    str name;
    std::unique_ptr<TLuaObjectWrapper> value;  // null when the name was nil
  };
  void Keep(const char* name);

  lua_State* L_ = nullptr;
  std::vector<Kept> kept_;
};
