#pragma once
// TModalWindow: a window that takes over input while it is on top of the window manager's
// modal stack. It has its own clock and task list (so its animations and per-tick work stand
// still while another modal window lies above it), remembers which child gets the keyboard,
// maps hot keys to buttons, answers Enter and Escape through its default and cancel buttons
// and closes itself on a close message.

#include <map>
#include <memory>
#include <set>

#include "core/base/clock.h"
#include "core/base/task_list.h"
#include "core/ui/modal_root.h"

// Lower case compare form: "@" + last character, or the modifiers in the order shift, ctrl,
// alt followed by the last character in upper case.
str NormalizeHotKey(const str& keyText);

class TModalWindow : public TModalRoot {
 public:
  static const void* ClassId();

  TModalWindow();
  ~TModalWindow() override;

  const char* GetClassName() const override { return "TModalWindow"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassId() || TModalRoot::IsKindOf(classId);
  }

  bool OnAdded() override;
  void FinishInit(TWindowStyle& style) override;
  bool HandleMessage(TMessage* message) override;
  bool OnChar(char ch) override;
  bool OnKeyDown(char key, int modifiers) override;
  void OnFocus(TWindow* previous) override;
  virtual void SetHotKey(const str& keyText, const str& buttonName);

  // TModalRoot.
  void SetCovering(TWindow* window, bool covers) override;
  void AddTask(TTask* task) override { tasks_.Add(task); }
  TClock* GetClock() override { return &clock_; }

  void RunTasks(int pass) { tasks_.Run(pass); }
  void ClearTasks() { tasks_.Clear(); }
  size_t TaskCount() const { return tasks_.Size(); }

  void SetFocusChild(TWindow* child);
  TWindow* GetFocusChild() const { return focusChild_; }
  // Drops the remembered focus child when it is the window.
  void ForgetFocusChild(TWindow* window) {
    if (focusChild_ == window) focusChild_ = nullptr;
  }
  void PressHotKeyButton(const str& buttonName);

 private:
  TWindow* focusChild_ = nullptr;
  std::set<TWindow*> covering_;
  TClock clock_;
  TTaskList tasks_;
  std::map<str, str> hotKeys_;
};

// The window as a modal window, or null.
TModalWindow* CastToModalWindow(TWindow* window);
