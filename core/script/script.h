// TScript: one running script, on a state of its own or on a coroutine thread of another
// script's state. It is a timed task on the application time: when a function it runs hands
// back a function, that function becomes its coroutine, started at once and resumed on every
// idle pass until it ends. Script errors never reach the caller: they are logged through the
// state's "_ALERT" and answered as Lua status codes (0 = success).
#pragma once

#include <vector>

#include "core/app/color.h"
#include "core/base/anim_task.h"
#include "core/base/str.h"
#include "core/lua/lua.h"

class TLuaObjectWrapper;
class TLuaTable;
class TLuaThread;

class TScript : public TAnimTask {
 public:
  // Runs on `state` (which it then owns and closes), or on a new state when null. The task
  // starts stopped.
  explicit TScript(lua_State* state = nullptr);
  ~TScript() override;

  // Opens the base (with coroutines), string and table libraries and defines "_ALERT",
  // "DebugOut", "DumpTable" and "_SCRIPT".
  void InstallBaseFunctions();

  // A new script on a coroutine thread of this script's state; it shares the globals.
  TScript* CreateThreadScript();

  // Runs a script file (compiled once, then from the cached chunk). False when the file is
  // missing (silently) or fails to compile, load or run (logged).
  bool RunScript(const str& fileName);
  // Runs source text; a length of -1 means the text's own length. Answers the status code.
  int DoLuaString(const char* text, int length = -1, int results = 0);
  // Calls the function below the `nargs` arguments on top of the stack, leaving `nresults`
  // results (or the error value on failure). A single function result becomes the
  // script's coroutine. While the script is suspended, the call is first offered to
  // CallWhileSuspended as a closure.
  int RunFunction(int nargs, int nresults);
  // Resumes the coroutine with `nargs` values from the stack.
  int Resume(int nargs);
  // True while the state is suspended inside a yield.
  bool IsYielded() const;

  // The task's work: resumes the coroutine; stops the task when that fails or the
  // coroutine has ended. Always keeps the task in its list.
  bool OnFire();
  bool Fire() override { return OnFire(); }

  // A call made while the coroutine is suspended: its closure (no parameters) is on top of
  // the stack. Answer true after taking it (it is then not called now, and RunFunction
  // leaves nil as its one result when one was asked for). Either way the closure is
  // consumed. The default pops it and answers false.
  virtual bool CallWhileSuspended();

  void SetGlobalString(const char* name, const str& value);
  // A new handle owned by the caller, or null when the global is not a table.
  TLuaTable* GetGlobalTable(const char* name);
  // The global as a number; 0 when it is nil or not convertible.
  double GetGlobalNumber(const char* name);

  // The top value as a number (0 when not convertible), popped.
  double PopNumber();
  // The top value as text, popped.
  str PopString();
  // The top value's truth, popped: nil false, booleans their value, numbers non-zero;
  // strings and other types log a line and answer false.
  bool PopBool();
  // Elements 1 to 4 of the table on top (raw) as red, green, blue, alpha (0 where missing),
  // popped.
  TColor PopColor();

  // The process-wide search path of required scripts.
  static str GetLuaPath();
  static void SetLuaPath(const str& path);

  lua_State* GetState() const { return L_; }
  // Takes ownership of a handle given to script code during the current call; it is
  // deleted when the script next runs or resumes, or is destroyed.
  void AttachHandle(TLuaObjectWrapper* handle);

 protected:
  // Told once a function handed back has been started as the coroutine, with the status of
  // its first run (0 = it yielded or ended; otherwise it failed, which is already logged).
  virtual void OnCoroutineStarted(int /*status*/) {}

 private:
  void DeleteOwnedHandles();
  // Wraps the call on the stack into a closure while suspended; answers true when
  // CallWhileSuspended took it, and `status` when wrapping failed.
  bool OfferCallWhileSuspended(int nargs, int& status);
  void StartCoroutine();
  void SetLuaPathGlobal();

  lua_State* L_;
  TLuaThread* thread_ = nullptr;
  std::vector<TLuaObjectWrapper*> handles_;
};
