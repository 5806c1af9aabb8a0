#include "core/ui/window_script.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/base/log.h"
#include "core/base/task_list.h"
#include "core/io/file_names.h"
#include "core/lua/lauxlib.h"
#include "core/script/game_state.h"
#include "core/script/lua_object_wrapper.h"
#include "core/script/lua_stack.h"
#include "core/script/lua_table.h"
#include "core/ui/lua_message.h"
#include "core/ui/message.h"
#include "core/ui/window.h"
#include "core/ui/window_script_host.h"
#include "core/ui/window_script_library.h"
#include "core/ui/widget_types.h"
#include "core/ui/window_services.h"
#include "core/ui/window_style.h"

namespace {

// The window types the engine knows by name. A type whose class is not built into this
// program has no creator: its constructor function exists, so spec tables that
// name it still read, but creating one logs a line and creates nothing.
struct EngineWindowType {
  const char* name;
  TWindowCreator creator;
};
const EngineWindowType kEngineWindowTypes[] = {
    {"Slider", nullptr}, {"Bitmap", nullptr},   {"Button", nullptr},
    {"Text", nullptr},   {"TextEdit", nullptr}, {"Window", &TWindow::ClassId},
};

// Makes a type's constructor function from its name, passed as a value: `Name (spec)`
// lets the "Creating" hook see the table, stores the type name in it and answers the
// function that creates the window when the enclosing window is built.
constexpr const char* kTypeMakerText =
    "return function( name )\n"
    "  return function( spec )\n"
    "    Creating( name, spec )\n"
    "    spec.typename = name\n"
    "    return function() DoWindow( spec ) end\n"
    "  end\n"
    "end\n";

const char* const kReservedWords[] = {"and",   "break", "continue", "do",     "else", "elseif", "end",
                                      "false", "for",   "function", "if",     "in",   "local",  "nil",
                                      "not",   "or",    "repeat",   "return", "then", "true",   "until",
                                      "while"};

}  // namespace

bool IsScriptIdentifier(const str& name) {
  const char* text = name.c_str();
  if (!(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  for (const char* p = text; *p; ++p)
    if (!(std::isalnum(static_cast<unsigned char>(*p)) || *p == '_')) return false;
  for (const char* word : kReservedWords)
    if (std::strcmp(text, word) == 0) return false;
  return true;
}

// The coroutine's timer on the host's task list. The list owns the link; the script only
// points at it, and a script that goes first leaves the link to end itself at its next run.
class TWindowScript::TaskLink : public TTask {
 public:
  explicit TaskLink(TWindowScript* script) : script_(script) {}
  ~TaskLink() override {
    if (script_) script_->taskLink_ = nullptr;
  }
  void Detach() { script_ = nullptr; }
  bool IsDue(int pass) override { return script_ ? script_->IsDue(pass) : true; }
  bool Run() override { return script_ ? script_->Run() : false; }

 private:
  TWindowScript* script_;
};

// Construction and teardown ------------------------------------------------------------------

TWindowScript::TWindowScript(lua_State* state, std::unique_ptr<TWindowScriptHost> host)
    : TScript(state), host_(host ? std::move(host) : MakePlatformWindowScriptHost()) {
  lua_State* L = GetState();
  worker_ = lua_newthread(L);
  workerRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
  RegisterNatives();
  TGameState::RegisterScriptFunctions(L);
  {
    TLuaStackGuard guard(L);
    if (luaL_loadbuffer(L, kTypeMakerText, std::strlen(kTypeMakerText), "=window types") == 0 &&
        lua_pcall(L, 0, 1, 0) == 0) {
      typeMaker_ = luaL_ref(L, LUA_REGISTRYINDEX);
    } else {
      DebugLog("ERROR: Window type constructors unavailable: %s", GetLuaString(L, -1).c_str());
    }
  }
  for (const EngineWindowType& type : kEngineWindowTypes) {
    DefineTypeConstructor(str(type.name));
    if (type.creator) windowTypes_.Register(str(type.name), type.creator);
  }
  RegisterWidgetTypes(*this);
  InstallMessageMetatable(L);
  RunLibrary();
}

TWindowScript::~TWindowScript() {
  StopMovie();
  if (TWindowManager* manager = GetInstalledWindowManager())
    if (manager->GetScriptSink() == this) manager->SetScript(nullptr);
  if (taskLink_) {
    taskLink_->Detach();
    taskLink_ = nullptr;
  }
  luaL_unref(GetState(), LUA_REGISTRYINDEX, workerRef_);
  worker_ = nullptr;
  lua_setgcthreshold(GetState(), 0);
  currentWindows_.clear();
}

void TWindowScript::RunLibrary() {
  lua_State* L = GetState();
  TLuaStackGuard guard(L);
  int status = luaL_loadbuffer(L, reinterpret_cast<const char*>(kWindowLibraryChunk), kWindowLibraryChunkSize,
                               kWindowLibraryChunkName);
  if (status == 0) status = CallWithAlert(L, 0, 0);
  if (status != 0) DebugLog("ERROR: The window library did not load: %s", GetLuaString(L, -1).c_str());
}

void TWindowScript::JoinTaskList() {
  if (taskLink_) return;
  TTaskList* tasks = host_->GetTaskList();
  if (!tasks) return;
  taskLink_ = new TaskLink(this);
  tasks->Add(taskLink_);
}

// Window types ------------------------------------------------------------------------------

bool TWindowScript::DefineTypeConstructor(const str& name) {
  if (!IsScriptIdentifier(name)) {
    DebugLog("ERROR: Window type name '%s' is not an identifier", name.c_str());
    return false;
  }
  lua_State* L = worker_;
  TLuaStackGuard guard(L);
  if (typeMaker_ < 0) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, typeMaker_);
  PushLuaString(L, name);
  if (CallWithAlert(L, 1, 1) != 0) return false;
  SetRawGlobal(L, name.c_str());
  return true;
}

bool TWindowScript::RegisterWindowType(const str& name, TWindowCreator creator) {
  if (!DefineTypeConstructor(name)) return false;
  windowTypes_.Register(name, creator);
  return true;
}

// The current-window stack --------------------------------------------------------------------

void TWindowScript::SetCurrentWindow(TWindow* window) {
  currentWindows_.clear();
  currentWindows_.push_back(window);
}

void TWindowScript::PushCurrentWindow(TWindow* window) { currentWindows_.push_back(window); }

void TWindowScript::PopCurrentWindow() {
  if (currentWindows_.size() > 1) currentWindows_.pop_back();
}

TWindowScript::TBuildMark TWindowScript::MarkBuild() const {
  TBuildMark mark;
  mark.depth = currentWindows_.size();
  mark.window = GetCurrentWindow();
  if (mark.window) mark.children = mark.window->GetChildren();
  return mark;
}

void TWindowScript::UndoBuild(const TBuildMark& mark) {
  while (currentWindows_.size() > std::max<size_t>(mark.depth, 1)) currentWindows_.pop_back();
  // Still the same window at the same place: nothing took it away during the build (a
  // deleted window's entries are empty, and a modal change rebuilds the stack).
  if (!mark.window || currentWindows_.size() != mark.depth || currentWindows_.back() != mark.window) return;
  TWindowServices* services = GetWindowServices();
  if (!services) return;
  for (TWindow* child : mark.window->GetChildren()) {
    if (std::find(mark.children.begin(), mark.children.end(), child) != mark.children.end()) continue;
    services->AddToDeleteList(mark.window->RemoveChild(child));
  }
}

TWindow* TWindowScript::GetCurrentWindow() const {
  return currentWindows_.empty() ? nullptr : currentWindows_.back();
}

void TWindowScript::ForgetWindow(TWindow* window) {
  // The entries stay, empty, so the pushes and pops of a build still pair up.
  std::replace(currentWindows_.begin(), currentWindows_.end(), window, static_cast<TWindow*>(nullptr));
}

bool TWindowScript::CreateWindow(std::unique_ptr<TWindow> owned, const TLuaTable& spec) {
  TWindow* parent = GetCurrentWindow();
  if (!parent) {
    DebugLog("ERROR: No current window to create a window in");
    return false;
  }
  TWindow* window = AddChildWindow(*parent, std::move(owned), true);
  if (!window) return false;
  TWindowStyle style(spec);
  window->Init(style);
  PushCurrentWindow(window);
  lua_State* L = worker_;
  TLuaStackGuard guard(L);
  lua_pushnumber(L, window->GetWidth());
  SetRawGlobal(L, "gDialogWidth");
  lua_pushnumber(L, window->GetHeight());
  SetRawGlobal(L, "gDialogHeight");
  return true;
}

// Messages and commands -----------------------------------------------------------------------

void TWindowScript::PushMessage(std::unique_ptr<TMessage> message) {
  lua_State* L = GetState();
  if (!message) message = std::make_unique<TMessage>(kCommandOnly, str(""), nullptr);
  if (message->IsKindOf(TLuaMessageWrapper::ClassId())) {
    // The script's own object goes back to it; the carrier is done. A carrier from another
    // script state finds nothing here and arrives as a copy.
    static_cast<TLuaMessageWrapper*>(message.get())->PushLuaObject(L);
    if (ToMessage(L, -1)) return;
    lua_pop(L, 1);
    message = std::make_unique<TMessage>(message->GetType(), message->GetName(), message->GetTarget());
  }
  PushLuaMessage(L, std::move(message));
}

void TWindowScript::AppendToGlobalList(const char* listName) {
  lua_State* L = GetState();
  GetRawGlobal(L, listName);
  if (!lua_istable(L, -1)) {
    DebugLog("ERROR: The window script's %s is not a table; dropped what was queued", listName);
    lua_pop(L, 2);
    return;
  }
  const int n = luaL_getn(L, -1);
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, n + 1);
  luaL_setn(L, -1, n + 1);
  lua_pop(L, 2);
}

bool TWindowScript::IsFunction(const TLuaObjectWrapper& value) const {
  TLuaStackGuard guard(worker_);
  value.Push(worker_);
  return lua_isfunction(worker_, -1);
}

int TWindowScript::ResumeWaiting(int nargs) {
  waitState_ = kWaitRunning;
  const int status = Resume(nargs);
  if (status != 0) waitState_ = kWaitFailed;
  return status;
}

bool TWindowScript::ToScript(std::unique_ptr<TMessage> message, const TLuaObjectWrapper* command) {
  // A coroutine that ended in an error never reads its queues again: nothing piles up there.
  if (waitState_ == kWaitFailed) return false;
  if (command && !IsFunction(*command)) {
    // The coroutine would call it and die of the error; the screen flow must go on.
    DebugLog("ERROR: A window command that is not a function was dropped");
    command = nullptr;
  }
  lua_State* L = GetState();
  const int height = lua_gettop(L);
  if (IsYielded()) {
    if (waitState_ != kWaitForMessage) {
      // Suspended elsewhere: the command runs now, the message is not taken.
      if (command) {
        TLuaStackGuard guard(worker_);
        command->Push(worker_);
        CallWithAlert(worker_, 0, 1);
      }
      return false;
    }
    // The resume consumes the values; the stack is the coroutine's again afterwards.
    PushMessage(std::move(message));
    if (command) command->Push(L);
    ResumeWaiting(command ? 2 : 1);
    return true;
  }
  // Running (or not started): the coroutine finds them the next time it waits.
  if (message || !command) {
    PushMessage(std::move(message));
    AppendToGlobalList("gMessageQueue");
  }
  if (command) {
    command->Push(L);
    AppendToGlobalList("gCommandQueue");
  }
  LuaStackRestore(L, height);
  return true;
}

void TWindowScript::OnCoroutineStarted(int status) {
  if (status == 0) return;
  waitState_ = kWaitFailed;
  lua_State* L = worker_;
  TLuaStackGuard guard(L);
  for (const char* queue : {"gMessageQueue", "gCommandQueue"}) {
    lua_newtable(L);
    SetRawGlobal(L, queue);
  }
}

bool TWindowScript::Fire() {
  if (!IsYielded()) {
    Stop();
    return true;
  }
  // A timeout (or a plain yield's turn): resumed without values.
  if (ResumeWaiting(0) != 0 || !IsYielded()) Stop();
  return true;
}

bool TWindowScript::CallWhileSuspended() {
  lua_State* L = GetState();
  if (waitState_ != kWaitForMessage) {
    // Only a coroutine waiting for messages runs commands; the caller runs it now.
    lua_pop(L, 1);
    return false;
  }
  // HandleGetMessage answers (nil, closure): WaitForMessage runs the closure as a command.
  lua_pushnil(L);
  lua_insert(L, -2);
  return ResumeWaiting(2) == 0;
}

// Files the engine runs in the window script -----------------------------------------------------

bool TWindowScript::RunWindowFile(const str& fileName) {
  lua_State* L = worker_;
  TLuaStackGuard guard(L);
  if (fileName.length() == 0 || !FileExists(fileName)) {
    DebugLog("ERROR: Window script '%s' not found", fileName.c_str());
    return false;
  }
  if (luaL_loadfile(L, fileName.c_str()) != 0) {
    DebugLog("ERROR: Window script %s", GetLuaString(L, -1).c_str());
    return false;
  }
  const TBuildMark mark = MarkBuild();
  if (CallWithAlert(L, 0, 0) == 0) return true;
  UndoBuild(mark);
  return false;
}

void TWindowScript::SetDialogTexts(const str& body, const str& title) {
  lua_State* L = worker_;
  TLuaStackGuard guard(L);
  GetRawGlobal(L, "gDialogTable");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    SetRawGlobal(L, "gDialogTable");
  }
  lua_pushstring(L, "body");
  PushLuaString(L, body);
  lua_rawset(L, -3);
  lua_pushstring(L, "title");
  PushLuaString(L, title);
  lua_rawset(L, -3);
}

void TWindowScript::HandOverDialogWait(const str& modalId) {
  lua_State* L = worker_;
  TLuaStackGuard guard(L);
  GetRawGlobal(L, "_DialogWaiter");
  PushLuaString(L, modalId);
  if (CallWithAlert(L, 1, 1) != 0 || !lua_isfunction(L, -1)) return;
  lua_pushvalue(L, -1);
  SetRawGlobal(L, "gDialogFunction");
  TLuaObjectWrapper command(L);
  ToScript(nullptr, &command);
}

// Movies -------------------------------------------------------------------------------------

bool TWindowScript::StartMovie(const str& name, bool play, bool blockInput) {
  if (name.length() == 0 || !movieFactory_) return false;
  StopMovie();
  movie_ = movieFactory_(name, play, blockInput);
  return movie_ != nullptr;
}

bool TWindowScript::IsMoviePlaying() { return movie_ && movie_->IsPlaying(); }

void TWindowScript::StopMovie() {
  if (!movie_) return;
  std::unique_ptr<TScriptMovie> movie = std::move(movie_);
  movie->Close();
}

void TWindowScript::StopMovieAndResume() {
  if (!movie_) return;
  StopMovie();
  if (IsYielded()) ResumeWaiting(0);
}
