#include "core/script/script.h"

#include <cstring>

#include "core/base/log.h"
#include "core/io/file_names.h"
#include "core/lua/lauxlib.h"
#include "core/script/lua_object_wrapper.h"
#include "core/script/lua_stack.h"
#include "core/script/lua_table.h"
#include "core/script/lua_thread.h"
#include "core/script/script_code.h"

namespace {

constexpr const char* kGetClosureText =
    "function GetClosure( f, ... ) return function() return f( arg[1], arg[2], arg[3], arg[4], "
    "arg[5], arg[6] ); end; end";

// A failed call's status in words, for the log: the code alone tells a reader nothing.
const char* StatusMeaning(int status) {
  switch (status) {
    case LUA_ERRRUN: return "a run-time error, its message logged above";
    case LUA_ERRFILE: return "the file could not be read";
    case LUA_ERRSYNTAX: return "a syntax error, its message logged above";
    case LUA_ERRMEM: return "the script ran out of memory";
    case LUA_ERRERR: return "an error while an error was being reported";
    default: return "an unknown failure";
  }
}

str& LuaPath() {
  static str path("assets/?;?;../?;../../?");
  return path;
}

// The globals the script machinery itself reads and writes ("_ALERT", "GetClosure",
// "LuaErrorMessage", "LUA_PATH", "_SCRIPT") are accessed raw (GetRawGlobal, lua_stack.h).

// Runs `body(L)` on a native frame of its own with "_ALERT" as error handler, so an error
// raised inside it (by a metamethod of the globals table) is logged rather than thrown at
// the engine. The stack is as it was afterwards; answers the status.
template <class Body>
int RunWithAlert(lua_State* L, Body& body) {
  struct Trampoline {
    static int Run(lua_State* state) {
      Body* target = static_cast<Body*>(lua_touserdata(state, 1));
      lua_settop(state, 0);
      (*target)(state);
      return 0;
    }
  };
  const int height = lua_gettop(L);
  lua_pushcfunction(L, &Trampoline::Run);
  lua_pushlightuserdata(L, &body);
  const int status = CallWithAlert(L, 1, 0);
  LuaStackRestore(L, height);
  return status;
}

}  // namespace

TScript::TScript(lua_State* state) : L_(state ? state : lua_open()) {
  Stop();
  InstallBaseFunctions();
}

TScript::~TScript() {
  DeleteOwnedHandles();
  // A script on a shared global table may be named by "_SCRIPT" after it is gone; clear the
  // name so later look-ups find no script instead of a dead one.
  {
    TLuaStackGuard guard(L_);
    lua_pushstring(L_, "_SCRIPT");
    lua_rawget(L_, LUA_GLOBALSINDEX);
    const bool namesThis = lua_islightuserdata(L_, -1) && lua_touserdata(L_, -1) == this;
    lua_pop(L_, 1);
    if (namesThis) {
      lua_pushstring(L_, "_SCRIPT");
      lua_pushnil(L_);
      lua_rawset(L_, LUA_GLOBALSINDEX);
    }
  }
  if (thread_)
    delete thread_;
  else
    lua_close(L_);
}

TScript* TScript::CreateThreadScript() {
  TLuaThread* thread = new TLuaThread(L_);
  TScript* script = new TScript(thread->GetState());
  script->thread_ = thread;
  return script;
}

void TScript::AttachHandle(TLuaObjectWrapper* handle) {
  if (handle) handles_.push_back(handle);
}

void TScript::DeleteOwnedHandles() {
  std::vector<TLuaObjectWrapper*> handles;
  handles.swap(handles_);
  for (TLuaObjectWrapper* handle : handles) delete handle;
}

bool TScript::IsYielded() const { return lua_isyielded(L_) != 0; }

str TScript::GetLuaPath() { return LuaPath(); }

void TScript::SetLuaPath(const str& path) { LuaPath() = path; }

void TScript::SetLuaPathGlobal() {
  PushLuaString(L_, GetLuaPath());
  SetRawGlobal(L_, "LUA_PATH");
}

bool TScript::RunScript(const str& fileName) {
  if (fileName.length() == 0 || !FileExists(fileName)) return false;
  const int height = lua_gettop(L_);
  str errorText;
  std::shared_ptr<TScriptCode> code = TScriptCode::Compile(fileName, GetLuaPath(), &errorText);
  int status = -1;
  if (code) status = luaL_loadbuffer(L_, code->Bytes().data(), code->Size(), fileName.c_str());
  if (status != 0) {
    str message = code ? GetLuaString(L_, -1) : errorText;
    GetRawGlobal(L_, "_ALERT");
    PushLuaString(L_, message);
    lua_pcall(L_, 1, 0, 0);
    LuaStackRestore(L_, height);
    return false;
  }
  status = RunFunction(0, 1);
  if (status != 0)
    DebugLog("Failed to run script %s: %d (%s); the script stopped there", fileName.c_str(), status,
             StatusMeaning(status));
  LuaStackRestore(L_, height);
  return status == 0;
}

int TScript::DoLuaString(const char* text, int length, int results) {
  const int height = lua_gettop(L_);
  SetLuaPathGlobal();
  if (!text) text = "";
  const str source = length < 0 ? str(text) : str(text, length);
  const size_t size = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  const char* phase = "parsing";
  int status = luaL_loadbuffer(L_, text, size, source.c_str());
  if (status == 0) {
    phase = "running";
    status = RunFunction(0, results != 0 ? results : 1);
    if (status == 0) {
      // Only a result of this call: a started coroutine may have consumed it.
      if (results == 0 && lua_gettop(L_) > height) lua_pop(L_, 1);
      return 0;
    }
  }
  if (lua_type(L_, -1) == LUA_TSTRING) {
    const str message = str::Format("Lua Error: %s\n\twhen %s", GetLuaString(L_, -1).c_str(), phase);
    DebugLog("DoLuaString %s %s", message.c_str(), source.c_str());
    GetRawGlobal(L_, "LuaErrorMessage");
    if (lua_isnil(L_, -1)) {
      lua_pop(L_, 1);
    } else {
      // Protected: a failing report function must not take the caller down with it.
      PushLuaString(L_, message);
      CallWithAlert(L_, 1, 0);
    }
  }
  LuaStackRestore(L_, height);
  return status;
}

bool TScript::OfferCallWhileSuspended(int nargs, int& status) {
  GetRawGlobal(L_, "GetClosure");
  const bool defined = !lua_isnil(L_, -1);
  lua_pop(L_, 1);
  if (!defined) {
    // A failed definition is logged (by "_ALERT") and leaves GetClosure nil, which fails
    // the call below with its own message; only the error value is dropped here.
    const int height = lua_gettop(L_);
    if (luaL_loadbuffer(L_, kGetClosureText, std::strlen(kGetClosureText), "GetClosure") == 0)
      CallWithAlert(L_, 0, 0);
    LuaStackRestore(L_, height);
  }
  // Stack: f, arguments -> GetClosure, f, arguments -> closure
  GetRawGlobal(L_, "GetClosure");
  lua_insert(L_, -(nargs + 2));
  status = CallWithAlert(L_, nargs + 1, 1);
  if (status != 0) return false;
  // The callee consumes the copy whether it takes it or not; the original stays for a
  // call made here.
  lua_pushvalue(L_, -1);
  if (!CallWhileSuspended()) return false;
  lua_pop(L_, 1);
  return true;
}

bool TScript::CallWhileSuspended() {
  lua_pop(L_, 1);
  return false;
}

int TScript::RunFunction(int nargs, int nresults) {
  DeleteOwnedHandles();
  if (IsYielded() && nresults <= 1) {
    int status = 0;
    if (OfferCallWhileSuspended(nargs, status)) {
      // The call happens later; stand in for its result so callers pop what they expect.
      if (nresults == 1) lua_pushnil(L_);
      return 0;
    }
    if (status != 0) return status;
    nargs = 0;
  }
  const int status = CallWithAlert(L_, nargs, nresults);
  if (status != 0) {
    if (nresults > 1)
      DebugLog("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d): %s; the call "
               "gives no results",
               nresults, status, StatusMeaning(status));
    return status;
  }
  if (!IsYielded() && nresults == 1 && lua_isfunction(L_, -1)) StartCoroutine();
  return 0;
}

void TScript::StartCoroutine() {
  if (!IsScheduled()) Schedule(0, true, true, false);
  const int status = lua_resume(L_, 0);
  if (status != 0) DebugLog("lua_resume error: %s", GetLuaString(L_, -1).c_str());
  OnCoroutineStarted(status);
}

int TScript::Resume(int nargs) {
  DeleteOwnedHandles();
  const int status = lua_resume(L_, nargs);
  if (status != 0) {
    DebugLog("lua_resume ERROR: %s", GetLuaString(L_, -1).c_str());
    lua_pop(L_, 1);
  }
  return status;
}

bool TScript::OnFire() {
  if (Resume(0) != 0 || !IsYielded()) Stop();
  return true;
}

// The three accessors go through the globals table's metamethods, under protection: an
// error raised by one is logged, and the read answers as for a nil global.
void TScript::SetGlobalString(const char* name, const str& value) {
  auto body = [&](lua_State* L) {
    PushLuaString(L, value);
    lua_setglobal(L, name);
  };
  RunWithAlert(L_, body);
}

TLuaTable* TScript::GetGlobalTable(const char* name) {
  TLuaTable* table = nullptr;
  auto body = [&](lua_State* L) {
    lua_getglobal(L, name);
    if (lua_istable(L, -1)) table = new TLuaTable(L);
  };
  RunWithAlert(L_, body);
  return table;
}

double TScript::GetGlobalNumber(const char* name) {
  double number = 0;
  auto body = [&](lua_State* L) {
    lua_getglobal(L, name);
    number = lua_tonumber(L, -1);
  };
  RunWithAlert(L_, body);
  return number;
}

double TScript::PopNumber() {
  if (lua_gettop(L_) == 0) return 0;
  const double value = lua_tonumber(L_, -1);
  lua_pop(L_, 1);
  return value;
}

str TScript::PopString() {
  if (lua_gettop(L_) == 0) return str("");
  str value = GetLuaString(L_, -1);
  lua_pop(L_, 1);
  return value;
}

bool TScript::PopBool() {
  if (lua_gettop(L_) == 0) return false;
  bool value = false;
  switch (const int type = lua_type(L_, -1)) {
    case LUA_TNIL:
      break;
    case LUA_TBOOLEAN:
      value = lua_toboolean(L_, -1) != 0;
      break;
    case LUA_TNUMBER:
      value = lua_tonumber(L_, -1) != 0;
      break;
    case LUA_TSTRING:
      DebugLog("PopBool used on lua string %s", GetLuaString(L_, -1).c_str());
      break;
    default:
      DebugLog("PopBool used on a type that isn't a number, a boolean, or nil. (type: %d, a %s); read as false", type,
               lua_typename(L_, type));
      break;
  }
  lua_pop(L_, 1);
  return value;
}

TColor TScript::PopColor() {
  if (lua_gettop(L_) == 0) return TColor();
  float channel[4] = {0, 0, 0, 0};
  if (lua_istable(L_, -1)) {
    for (int i = 0; i < 4; ++i) {
      lua_rawgeti(L_, -1, i + 1);
      channel[i] = static_cast<float>(lua_tonumber(L_, -1));
      lua_pop(L_, 1);
    }
  }
  lua_pop(L_, 1);
  return TColor(channel[0], channel[1], channel[2], channel[3]);
}
