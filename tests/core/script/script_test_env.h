// Shared fixtures of the script tests: a bare state with the base library, and helpers that
// run snippets and read globals.
#pragma once

#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"

namespace script_test {

// The global's text (as lua_tostring gives it), or "(nil)" when it is nil.
inline std::string GlobalText(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  const char* text = lua_tostring(L, -1);
  std::string value = lua_isnil(L, -1) ? "(nil)" : (text ? text : "");
  lua_pop(L, 1);
  return value;
}

// A state of its own with the base library, closed at the end of the test.
class BareState {
 public:
  BareState() : L_(lua_open()) {
    luaopen_base(L_);
    lua_settop(L_, 0);
  }
  ~BareState() { lua_close(L_); }
  BareState(const BareState&) = delete;
  BareState& operator=(const BareState&) = delete;

  lua_State* get() const { return L_; }
  operator lua_State*() const { return L_; }

  // Runs a snippet; answers "" on success, else the error message.
  std::string Run(const std::string& source) const {
    const int height = lua_gettop(L_);
    int status = luaL_loadbuffer(L_, source.data(), source.size(), "snippet");
    if (status == 0) status = lua_pcall(L_, 0, 0, 0);
    std::string message;
    if (status != 0) {
      const char* text = lua_tostring(L_, -1);
      message = text ? text : "(error without a message)";
    }
    lua_settop(L_, height);
    return message;
  }

  // Pushes the global's value.
  void PushGlobal(const char* name) const { lua_getglobal(L_, name); }

  std::string GlobalString(const char* name) const { return GlobalText(L_, name); }

 private:
  lua_State* L_;
};

}  // namespace script_test
