#pragma once
// TWindowScript: the script state of the window system. Its globals hold the window
// library (window_script_library.lua, built into the program), the window types by name,
// the engine's and the game's native functions, and the screens' window spec tables. Its
// coroutine is the game's screen flow: it pushes modal windows, builds them from
// window spec tables and waits in "HandleGetMessage" for the messages no window handled.
//
// Windows are created inside the current window, the last entry of the current-window
// stack; the window manager makes the top modal window the only entry whenever the modal
// stack changes. Messages and commands (script functions handed over by dialogs and
// buttons) resume the coroutine when it waits for a message, and are queued in
// "gMessageQueue" and "gCommandQueue" while it runs.
//
// The script never keeps a deleted window: the window manager forwards every deleted
// window, and entries of the current-window stack that pointed at it become empty.

#include <memory>
#include <vector>

#include "core/script/script.h"
#include "core/ui/message.h"
#include "core/ui/script_movie.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script_host.h"
#include "core/ui/window_types.h"

class TLuaObjectWrapper;
class TTaskList;
class TWindow;

class TWindowScript : public TScript, public TWindowScriptSink {
 public:
  // Where the coroutine stands.
  enum WaitState : int {
    kWaitFailed = 0,   // starting it, or resuming it with a message, failed
    kWaitRunning = 1,  // running, or suspended anywhere but in "HandleGetMessage"
    kWaitForMessage = 3,
  };

  // Runs on `state` (owned) or a new state when null, asking `host` (the platform's when
  // null) for the task list, clipboard, browser and string table. Defines the native
  // functions, the game-state functions, the engine's window types and the message
  // metatable, then runs the window library.
  explicit TWindowScript(lua_State* state = nullptr, std::unique_ptr<TWindowScriptHost> host = nullptr);
  // Closes the movie, leaves the window manager and the task list, collects the state.
  ~TWindowScript() override;

  // Window types. The name must be a script identifier: it becomes the global function
  // that turns a window spec table into a window (`Button { ... }`). A second
  // registration replaces the first. False, with a log line, for a name that is not an
  // identifier.
  bool RegisterWindowType(const str& name, TWindowCreator creator);
  TWindowCreator FindWindowType(const str& name) const { return windowTypes_.Find(name); }

  // The current-window stack. Pop never removes the bottom entry.
  void SetCurrentWindow(TWindow* window) override;
  void PushCurrentWindow(TWindow* window);
  void PopCurrentWindow();
  // The last entry; null when the stack is empty or its window was deleted.
  TWindow* GetCurrentWindow() const;
  size_t CurrentWindowDepth() const { return currentWindows_.size(); }
  // Where a build starts: the current-window stack's depth and the windows the current
  // window already holds. Undoing the build after it failed half-way drops the entries it
  // left on the stack and takes out the windows it had added to the current window, so the
  // screen is as it was. (A build that pushed or popped a modal window has changed the
  // stack for good; then only the depth is restored.)
  struct TBuildMark {
    size_t depth = 0;
    TWindow* window = nullptr;
    std::vector<TWindow*> children;
  };
  TBuildMark MarkBuild() const;
  void UndoBuild(const TBuildMark& mark);
  // Creates the window inside the current window, initialises it from the window spec
  // table and makes it the current window. False when there is no current window or the
  // parent refused it.
  bool CreateWindow(std::unique_ptr<TWindow> window, const TLuaTable& spec);

  // A message no window took, or a command (a handle on a script function) from a dialog
  // or a button, with or without a message. Answers whether the script took them: a
  // message arriving while the coroutine is suspended outside "HandleGetMessage" is not
  // taken (its command is called at once). A command that is not a function is dropped
  // with a log line.
  bool ToScript(std::unique_ptr<TMessage> message, const TLuaObjectWrapper* command);
  void TakeMessage(std::unique_ptr<TMessage> message) override { ToScript(std::move(message), nullptr); }
  void ForgetWindow(TWindow* window) override;

  // Runs a window script file (relative to the program folder) now, protected: windows it
  // creates go into the current window. An error is logged with the file's name and line,
  // and what the file had built is undone. False when the file is missing (logged) or
  // fails.
  bool RunWindowFile(const str& fileName);
  // Sets gDialogTable.body and .title for a dialog script (values, never script text).
  void SetDialogTexts(const str& body, const str& title);
  // Defines "gDialogFunction", which waits for the modal window with that id string to
  // close, and hands it to the coroutine as a command.
  void HandOverDialogWait(const str& modalId);

  // The resumption paths.
  bool Fire() override;
  bool CallWhileSuspended() override;
  WaitState GetWaitState() const { return waitState_; }

  // Movies.
  void SetMovieFactory(TScriptMovieFactory factory) { movieFactory_ = std::move(factory); }
  bool StartMovie(const str& name, bool play, bool blockInput);
  bool IsMoviePlaying();
  void StopMovie();
  // When a movie plays: closes it and resumes the coroutine waiting for it. The stack
  // height is kept.
  void StopMovieAndResume();

  // Whether text windows look their labels up in the string table.
  bool GetLabelLookup() const { return labelLookup_; }
  bool SetLabelLookup(bool on) {
    const bool previous = labelLookup_;
    labelLookup_ = on;
    return previous;
  }

  // The coroutine's timer joins the host's task list (the window manager does this when
  // the script is installed).
  void JoinTaskList();

  TWindowScriptHost& GetHost() const { return *host_; }

 protected:
  // A coroutine that failed at its first start is dead and never reads its queues: what
  // they hold is dropped, and so is everything handed over later.
  void OnCoroutineStarted(int status) override;

 private:
  class TaskLink;
  friend class TaskLink;
  friend struct WindowScriptNatives;

  void RegisterNatives();
  void RunLibrary();
  // Defines the global constructor function of a type name (its creator may come later).
  bool DefineTypeConstructor(const str& name);
  // Pushes the message as the script sees it (a posted script message as its own object).
  void PushMessage(std::unique_ptr<TMessage> message);
  // Appends the value on top (popped) to the global list.
  void AppendToGlobalList(const char* listName);
  int ResumeWaiting(int nargs);
  bool IsFunction(const TLuaObjectWrapper& value) const;

  std::unique_ptr<TWindowScriptHost> host_;
  std::vector<TWindow*> currentWindows_;
  TWindowTypeRegistry windowTypes_;
  WaitState waitState_ = kWaitRunning;
  bool labelLookup_ = false;
  std::unique_ptr<TScriptMovie> movie_;
  TScriptMovieFactory movieFactory_;
  // A thread of the state for the engine's own calls. The main thread is the coroutine,
  // which is suspended most of the time; calls never run on a suspended thread.
  lua_State* worker_ = nullptr;
  int workerRef_ = -1;
  TaskLink* taskLink_ = nullptr;  // owned by the task list
  int typeMaker_ = -1;            // registry reference of the constructor maker
};

// True for a name that can be a script global written plainly: letters, digits and "_",
// not starting with a digit, not a reserved word.
bool IsScriptIdentifier(const str& name);
