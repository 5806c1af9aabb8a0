// A window manager on a recording host: a manual clock, switches for the display's answers,
// counted frames, and windows that log what reaches them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/render/renderer.h"
#include "core/base/task.h"
#include "core/ui/message.h"
#include "core/ui/modal_window.h"
#include "core/ui/screen.h"
#include "core/ui/window_manager.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/core/ui/window_harness.h"

namespace ui_test {

using Log = std::vector<std::string>;

class ManualHost : public TWindowManagerHost {
 public:
  uint32_t Timer() override { return now; }
  bool WantsFastFrames() override { return fast; }
  bool IsPresentDone() override { return presentDone; }
  bool IsDisplayReady() override { return displayReady; }
  void RunPlatformFramePass() override { ++platformFramePasses; }
  bool BeginDraw() override { return beginOk; }
  void EndDraw() override { ++frames; }
  void PostQuit() override { ++quits; }
  void GetViewportSize(int32_t& width, int32_t& height) override { width = 800, height = 600; }

  uint32_t now = 1000;
  bool fast = true;
  bool presentDone = true;
  bool displayReady = true;
  bool beginOk = true;
  int frames = 0;
  int platformFramePasses = 0;
  int quits = 0;
};

// A modal window that logs its drawing and the messages offered to it.
class LoggingModal : public TModalWindow {
 public:
  LoggingModal(Log* log, const char* name) : log_(log) { SetName(str(name)); }
  void Draw() override { Note("Draw()"); }
  bool HandleMessage(TMessage* message) override {
    Note("HandleMessage(" + std::to_string(message->GetType()) + ")");
    return TModalWindow::HandleMessage(message);
  }

 private:
  void Note(const std::string& call) { log_->push_back(std::string(GetName().c_str()) + "." + call); }
  Log* log_;
};

// A plain window that logs offered messages and takes those of one code.
class MessageWindow : public RecordingWindow {
 public:
  MessageWindow(Log* log, const char* name) : RecordingWindow(log, name), log_(log) {}
  bool HandleMessage(TMessage* message) override {
    log_->push_back(std::string(GetName().c_str()) + ".HandleMessage(" + std::to_string(message->GetType()) + ")");
    return message->GetType() == takes;
  }
  int takes = -1;

 private:
  Log* log_;
};

class RecordingScript : public TWindowScriptSink {
 public:
  explicit RecordingScript(Log* log) : log_(log) {}
  void TakeMessage(std::unique_ptr<TMessage> message) override {
    log_->push_back("script.TakeMessage(" + std::to_string(message->GetType()) + ":" + message->GetName().c_str() + ")");
  }
  void SetCurrentWindow(TWindow* window) override { current = window; }
  TWindow* current = nullptr;

 private:
  Log* log_;
};

class CountingTask : public TTask {
 public:
  explicit CountingTask(int* runs) : runs_(runs) {}
  bool Run() override { return ++*runs_, true; }

 private:
  int* runs_;
};

class WindowManagerTest : public testing::Test {
 protected:
  WindowManagerTest() {
    TRenderer::GetInstance()->PushClipRect(TRect(0, 0, 800, 600));
    auto host = std::make_unique<ManualHost>();
    host_ = host.get();
    manager_ = std::make_unique<TWindowManager>(std::move(host));
    auto screen = std::make_unique<TScreen>();
    screen_ = screen.get();
    manager_->SetScreen(std::move(screen));
  }
  ~WindowManagerTest() override {
    manager_.reset();
    TRenderer::Destroy();
  }

  LoggingModal* Push(const char* name, int left = 100, int top = 100, int width = 200, int height = 100) {
    auto* modal = new LoggingModal(&log_, name);
    Place(*modal, left, top, width, height);
    manager_->PushModal(Own(modal));
    return modal;
  }
  template <class W = RecordingWindow>
  W* AddTo(TWindow* parent, const char* name, int left, int top, int width, int height) {
    auto* window = new W(&log_, name);
    Place(*window, left, top, width, height);
    parent->AddChild(Own(window), false);
    return window;
  }
  void Send(int type, int x = 0, int y = 0, int data = 0, int modifiers = 0) {
    manager_->HandleEvent(MakeEvent(type, x, y, data, modifiers));
  }

  test_support::ScopedRecordingBackEnd backEnd_;
  Log log_;
  ManualHost* host_ = nullptr;
  std::unique_ptr<TWindowManager> manager_;
  TScreen* screen_ = nullptr;
};

}  // namespace ui_test
