// A headless home for window tests: window-manager services that record what windows ask
// of them, a modal window stand-in with a covering set, a clock and a task list, and a
// window that records the handlers called on it.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "core/base/clock.h"
#include "core/base/task_list.h"
#include "core/ui/message.h"
#include "core/ui/modal_root.h"
#include "core/ui/window.h"
#include "core/ui/window_services.h"

namespace ui_test {

// Window-manager services that write down what they are asked and own what they are given.
class FakeServices : public TWindowServices {
 public:
  FakeServices() { previous_ = platform::Service<TWindowServices>::Install(this); }
  ~FakeServices() override {
    // The pending windows go while these services still take their last requests.
    pendingDelete.clear();
    platform::Service<TWindowServices>::Install(previous_);
  }

  void Invalidate() override { ++redraws; }
  TWindow* GetFocusWindow() override { return focus; }
  void SetFocusWindow(TWindow* window) override {
    TWindow* previous = focus;
    focus = window;
    if (window) window->OnFocus(previous);
  }
  void PostMessage(std::unique_ptr<TMessage> message) override { posted.push_back(std::move(message)); }
  TWindow* GetScreen() override { return screen; }
  void AddToDeleteList(std::unique_ptr<TWindow> window) override { pendingDelete.push_back(std::move(window)); }
  void ForgetWindow(TWindow* window) override {
    forgotten.push_back(window);
    if (focus == window) focus = nullptr;
  }

  // "type:name" of every posted message, in order.
  std::vector<std::string> PostedTexts() const {
    std::vector<std::string> texts;
    for (const auto& message : posted)
      texts.push_back(std::to_string(message->GetType()) + ":" + message->GetName().c_str());
    return texts;
  }

  int redraws = 0;
  TWindow* focus = nullptr;
  TWindow* screen = nullptr;
  std::vector<std::unique_ptr<TMessage>> posted;
  std::vector<std::unique_ptr<TWindow>> pendingDelete;
  std::vector<TWindow*> forgotten;

 private:
  TWindowServices* previous_ = nullptr;
};

// Records handler calls as "<name>.<Handler>(args)" into a shared log, and answers as told.
class RecordingWindow : public TWindow {
 public:
  RecordingWindow(std::vector<std::string>* log, const char* name) : log_(log) { SetName(str(name)); }

  bool handles = false;    // what the input handlers answer
  bool refuseAdd = false;  // what OnAdded answers, inverted
  // Runs inside the next mouse-up handler (to change the tree during an event).
  std::function<void(RecordingWindow&)> onMouseUp;
  int animations = 0;
  int animateUntil = 0;  // OnAnimate answers true while animations < animateUntil
  bool* deleted = nullptr;

  ~RecordingWindow() override {
    if (deleted) *deleted = true;
  }

  bool OnAdded() override { return Note("OnAdded()"), !refuseAdd; }
  void Draw() override { Note("Draw()"); }
  void PostDraw() override { Note("PostDraw()"); }
  bool OnMouseDown(const TWindowPoint& p) override { return Note("OnMouseDown(" + Point(p) + ")"), handles; }
  bool OnMouseButton(const TWindowPoint& p, int button) override {
    return Note("OnMouseButton(" + Point(p) + "," + std::to_string(button) + ")"), handles;
  }
  bool OnMouseUp(const TWindowPoint& p) override {
    Note("OnMouseUp(" + Point(p) + ")");
    if (onMouseUp) {
      auto action = std::move(onMouseUp);
      action(*this);
    }
    return handles;
  }
  bool OnMouseMove(const TWindowPoint& p) override { return Note("OnMouseMove(" + Point(p) + ")"), handles; }
  bool OnHover(const TWindowPoint& p) override { return Note("OnHover(" + Point(p) + ")"), handles; }
  bool OnChar(char ch) override { return Note("OnChar(" + std::to_string(static_cast<int>(ch)) + ")"), handles; }
  bool OnText(const str& text) override { return Note("OnText(" + std::string(text.c_str()) + ")"), handles; }
  bool OnKeyDown(char key, int modifiers) override {
    return Note("OnKeyDown(" + std::to_string(static_cast<int>(key)) + "," + std::to_string(modifiers) + ")"),
           handles;
  }
  bool OnKeyUp(char key) override { return Note("OnKeyUp(" + std::to_string(static_cast<int>(key)) + ")"), handles; }
  void OnFocus(TWindow* previous) override {
    Note("OnFocus(" + std::string(previous ? previous->GetName().c_str() : "null") + ")");
  }
  bool OnAnimate() override {
    ++animations;
    return animations < animateUntil;
  }

  using TWindow::SetFlagBits;

 private:
  static std::string Point(const TWindowPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  void Note(const std::string& call) {
    if (log_) log_->push_back(std::string(GetName().c_str()) + "." + call);
  }
  std::vector<std::string>* log_;
};

// A modal window as far as plain windows see one: a modal and focus root with a covering
// set (flag 0x800 while it is not empty), a task list and a clock.
class FakeModal : public TModalRoot {
 public:
  explicit FakeModal(std::vector<std::string>* log = nullptr, const char* name = "modal") : log_(log) {
    SetName(str(name));
    SetFlagBits(kWindowModalRoot | kWindowFocusRoot, true);
    clock.Start();
  }

  void SetCovering(TWindow* window, bool covers) override {
    if (covers)
      covering.insert(window);
    else
      covering.erase(window);
    SetFlags(covering.empty() ? (GetFlags() & ~kWindowOpaque) : (GetFlags() | kWindowOpaque));
  }
  void AddTask(TTask* task) override { tasks.Add(task); }
  TClock* GetClock() override { return &clock; }
  void Draw() override {
    if (log_) log_->push_back(std::string(GetName().c_str()) + ".Draw()");
  }

  std::set<TWindow*> covering;
  TClock clock;
  TTaskList tasks;

 private:
  std::vector<std::string>* log_;
};

// Hands a window a test made with new to the tree: tests keep the plain pointer to look at
// it while its parent owns it.
template <class W>
std::unique_ptr<W> Own(W* window) {
  return std::unique_ptr<W>(window);
}

inline TEvent MakeEvent(int type, int x, int y, int data = 0, int modifiers = 0) {
  TEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.data = data;
  event.modifiers = modifiers;
  return event;
}

// Places a window at (left, top) with the given size.
inline void Place(TWindow& window, int left, int top, int width, int height) {
  window.SetPosition(left, top);
  window.SetSize(width, height);
}

}  // namespace ui_test
