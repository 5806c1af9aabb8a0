// A window script installed in a window manager on the recording host: a manual application
// time, a task list the test steps, recorders for the clipboard and the browser, screen
// files held in memory under their names, and a button class that hands its command to the
// script when clicked, the way the widget classes do.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "core/base/task_list.h"
#include "core/io/file_names.h"
#include "core/script/lua_function.h"
#include "core/script/lua_stack.h"
#include "core/script/native_function.h"
#include "core/ui/script_widgets.h"
#include "core/ui/window_script.h"
#include "core/ui/window_script_host.h"
#include "platform/api/shell.h"
#include "tests/core/base/manual_app_time.h"
#include "tests/core/ui/window_manager_fixture.h"
#include "tests/support/log_capture.h"

namespace ui_test {

class RecordingScriptHost : public TWindowScriptHost {
 public:
  explicit RecordingScriptHost(TTaskList* tasks) : tasks_(tasks) {}
  TTaskList* GetTaskList() override { return tasks_; }
  bool SetClipboardText(const str& text) override { return clipboard = text.c_str(), true; }
  // Recorded, and handed on to the platform's link opener when a test installed one.
  void OpenBrowser(const str& url) override {
    urls.push_back(url.c_str());
    if (platform::Shell* shell = platform::Service<platform::Shell>::Get()) shell->OpenLink(url.c_str());
  }
  str LookUpString(const str& label, const str (&arguments)[5]) override {
    return str("table:") + label + "(" + arguments[0] + "," + arguments[4] + ")";
  }

  std::string clipboard;
  std::vector<std::string> urls;

 private:
  TTaskList* tasks_;
};

// A button as the widget classes will make it: a click runs its command in the script.
class ScriptButton : public TWindow, public TScriptButton, public TScriptLabelled {
 public:
  static std::unique_ptr<TWindow> Create() { return std::make_unique<ScriptButton>(); }

  bool OnMouseDown(const TWindowPoint&) override { return true; }
  bool OnMouseUp(const TWindowPoint&) override {
    if (action_)
      if (TWindowManager* manager = GetInstalledWindowManager()) manager->GetScript()->ToScript(nullptr, action_.get());
    return true;
  }
  bool GetToggleState() override { return checked_; }
  void SetToggleState(bool checked) override { checked_ = checked; }
  void SetScriptAction(std::unique_ptr<TLuaFunction> action) override { action_ = std::move(action); }
  void OnHidden() override { ++hidden; }
  str GetScriptLabel() override { return label_; }
  void SetScriptLabel(const str& text) override { label_ = text; }

  int hidden = 0;

 private:
  std::unique_ptr<TLuaFunction> action_;
  bool checked_ = false;
  str label_;
};

class WindowScriptTest : public WindowManagerTest {
 protected:
  WindowScriptTest() {
    auto host = std::make_unique<RecordingScriptHost>(&tasks_);
    scriptHost_ = host.get();
    script_ = std::make_unique<TWindowScript>(nullptr, std::move(host));
    manager_->SetScript(script_.get());
    manager_->RegisterWindowType(str("Button"), &ScriptButton::Create);
  }
  ~WindowScriptTest() override {
    // As in the program: the windows (whose buttons hold script functions) go before the
    // script's state.
    manager_.reset();
    script_.reset();
    for (const auto& file : files_) RegisterMemoryFile(str(file.first.c_str()), nullptr, 0);
  }

  // A screen file the library reads as "assets/<name>".
  void AddFile(const std::string& name, const std::string& text) {
    std::string& held = files_[name];
    held = text;
    RegisterMemoryFile(str(name.c_str()), held.data(), static_cast<uint32_t>(held.size()));
  }

  // Runs text in the window script; text that returns a function starts the coroutine.
  int Run(const std::string& text) { return script_->DoLuaString(text.c_str()); }

  // One turn of the program's loop: time passes, the task list's idle pass resumes the
  // coroutine when its timer is due, and the window manager gets an idle event.
  void Step(int ms = 10) {
    time_.Advance(ms);
    host_->now += ms;
    tasks_.Run(kIdlePass);
    Send(kEventIdle);
  }

  // A click at a screen point; the window manager's next event deletes popped windows.
  void Click(int x, int y) {
    Send(kEventLeftDown, x, y);
    Send(kEventLeftUp, x, y);
    Step();
  }

  std::string Global(const char* name) {
    lua_State* L = script_->GetState();
    TLuaStackGuard guard(L);
    lua_getglobal(L, name);
    if (lua_isnil(L, -1)) return "(nil)";
    if (lua_isboolean(L, -1)) return lua_toboolean(L, -1) ? "true" : "false";
    return GetLuaString(L, -1).c_str();
  }

  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> lines;
    for (const std::string& message : logCapture_.Messages())
      if (message.find("ERROR") != std::string::npos || message.find("rror") != std::string::npos)
        lines.push_back(message);
    return lines;
  }

  test_support::LogCapture logCapture_;
  ManualAppTime time_{1000};
  TTaskList tasks_;  // the platform's task list
  RecordingScriptHost* scriptHost_ = nullptr;  // the script's
  std::unique_ptr<TWindowScript> script_;
  std::map<std::string, std::string> files_;
};

}  // namespace ui_test
