#include "core/ui/window_manager.h"

#include <vector>

#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/ui/movie_host.h"
#include "core/app/settings.h"
#include "core/base/task.h"
#include "core/base/task_list.h"
#include "core/base/log.h"
#include "core/script/native_function.h"
#include "core/ui/dialog.h"
#include "core/ui/message.h"
#include "core/ui/modal_window.h"
#include "core/ui/window.h"
#include "core/ui/window_script.h"

namespace {

constexpr uint32_t kForegroundFrameMs = 12;
constexpr uint32_t kBackgroundFrameMs = 200;

class TPlatformHost : public TWindowManagerHost {
 public:
  explicit TPlatformHost(bool fastFrames) : fastFrames_(fastFrames) {}
  uint32_t Timer() override { return TPlatform::Timer(); }
  bool WantsFastFrames() override {
    TPlatform* platform = TPlatform::GetInstance();
    return fastFrames_ || (platform && platform->IsForeground());
  }
  bool IsPresentDone() override {
    TPlatform* platform = TPlatform::GetInstance();
    return !platform || platform->IsPresentDone();
  }
  bool IsDisplayReady() override { return TPlatform::GetInstance() && TRenderer::Exists(); }
  void RunPlatformFramePass() override {
    if (TPlatform* platform = TPlatform::GetInstance())
      if (TTaskList* tasks = platform->GetTaskList()) tasks->Run(kFramePass);
  }
  bool BeginDraw() override { return TRenderer::Exists() && TRenderer::GetInstance()->BeginDraw(true); }
  void EndDraw() override { TRenderer::GetInstance()->EndDraw(true); }
  void PostQuit() override {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->PostQuit(0);
  }
  void GetViewportSize(int32_t& width, int32_t& height) override {
    width = height = 0;
    if (!TRenderer::Exists()) return;
    const TRect viewport = TRenderer::GetInstance()->GetViewport();
    width = viewport.Width();
    height = viewport.Height();
  }

 private:
  bool fastFrames_;
};

bool IsInsideOf(const TWindow* window, const TWindow* ancestor) {
  for (const TWindow* w = window; w; w = w->GetParent())
    if (w == ancestor) return true;
  return false;
}

// The event with its point moved from the screen into the window's space.
TEvent InWindowSpace(const TEvent& event, TWindow* window) {
  TEvent local = event;
  const TWindowPoint point = window->FromScreen(TWindowPoint{event.x, event.y});
  local.x = point.x;
  local.y = point.y;
  return local;
}

bool IsMouseEvent(int32_t type) {
  return type == kEventLeftDown || type == kEventOtherButton || type == kEventLeftUp || type == kEventMouseMove ||
         type == kEventMouseHover;
}

bool IsKeyEvent(int32_t type) {
  return type == kEventKeyDown || type == kEventKeyUp || type == kEventChar || type == kEventUnicodeChar;
}

}  // namespace

std::unique_ptr<TWindowManagerHost> MakePlatformWindowManagerHost(bool fastFrames) {
  return std::make_unique<TPlatformHost>(fastFrames);
}

TWindowManager::TWindowManager(std::unique_ptr<TWindowManagerHost> host) : host_(std::move(host)) {
  if (!host_) host_ = MakePlatformWindowManagerHost(false);
  previousServices_ = platform::Service<TWindowServices>::Install(this);
  platform::Service<TWindowManager>::Install(this);
}

TWindowManager::~TWindowManager() {
  capture_.clear();
  while (!modalStack_.empty()) PopModal();
  if (bottomModal_) AddToDeleteList(std::move(bottomModal_));
  DeletePendingWindows();
  messageQueue_.clear();
  // The script may outlive the manager: its binding to this object goes first.
  if (windowScript_) UnregisterLuaFunction(windowScript_->GetState(), "SetTopModalOnly");
  platform::Service<TWindowManager>::Uninstall(this);
  if (GetWindowServices() == this) platform::Service<TWindowServices>::Install(previousServices_);
}

void TWindowManager::SetScriptSink(TWindowScriptSink* sink) {
  script_ = sink;
  if (windowScript_ && sink != windowScript_) windowScript_ = nullptr;
  if (script_ && GetTopModal()) script_->SetCurrentWindow(GetTopModal());
}

// The window script ---------------------------------------------------------------------------

void TWindowManager::SetScript(TWindowScript* script) {
  // A script that is replaced keeps running without this manager: nothing of it stays bound.
  if (windowScript_ && windowScript_ != script) UnregisterLuaFunction(windowScript_->GetState(), "SetTopModalOnly");
  SetScriptSink(script);
  windowScript_ = script;
  if (!script) return;
  RegisterLuaMethod(script->GetState(), "SetTopModalOnly", this, &TWindowManager::SetTopModalOnly);
  script->JoinTaskList();
}

bool TWindowManager::RegisterWindowType(const str& name, std::unique_ptr<TWindow> (*creator)()) {
  if (!windowScript_) {
    DebugLog("ERROR: No window script to register window type '%s' with", name.c_str());
    return false;
  }
  return windowScript_->RegisterWindowType(name, creator);
}

bool TWindowManager::RunScriptInWindow(TWindow* window, const str& path) {
  if (!windowScript_ || !window) {
    DebugLog("ERROR: No window script or window to run '%s' in", path.c_str());
    return false;
  }
  windowScript_->PushCurrentWindow(window);
  const bool ran = windowScript_->RunWindowFile(path);
  windowScript_->PopCurrentWindow();
  return ran;
}

bool TWindowManager::SetLabelLookup(bool on) { return windowScript_ ? windowScript_->SetLabelLookup(on) : false; }

bool TWindowManager::GetLabelLookup() const { return windowScript_ && windowScript_->GetLabelLookup(); }

TDialog* TWindowManager::PushDialog(const str& script, const str& body, const str& title, const str& name) {
  auto owned = std::make_unique<TDialog>(script, body, title);
  TDialog* dialog = owned.get();
  dialog->SetName(name);
  const str id = dialog->GetIdString();
  PushModal(std::move(owned));
  if (dialog->IsBuilt()) return dialog;
  // A dialog that could not build itself is taken down again with whatever it made.
  PopModalsTo(id);
  return nullptr;
}

// Events -------------------------------------------------------------------------------------

void TWindowManager::HandleEvent(const TEvent& event) {
  if (event.type == kEventNothing) return;
  if (!pendingDelete_.empty()) {
    DeletePendingWindows();
    redraw_ = true;
  }
  TModalWindow* top = GetTopModal();
  if (!top) return;

  if (event.type == kEventIdle) {
    top->RunTasks(kIdlePass);
    DeliverQueuedMessages();
    FrameStep();
    DeliverQueuedMessages();
  } else if (IsMouseEvent(event.type)) {
    HandleMouseEvent(event, top);
  } else if (event.type == kEventMouseLeave) {
    HandleMouseLeft(top);
  } else if (IsKeyEvent(event.type)) {
    (focus_ ? focus_ : top)->DispatchEvent(event, false);
    DeliverQueuedMessages();
  } else if (event.type == kEventRedraw) {
    redraw_ = true;
    DeliverQueuedMessages();
    FrameStep();
    DeliverQueuedMessages();
  } else if (event.type == kEventActivation) {
    // Nothing: activation changes only the frame pace, read at the next frame.
  } else {
    DeliverQueuedMessages();
    if (TModalWindow* now = GetTopModal()) now->DispatchEvent(event, false);
  }
}

namespace {

// Whether `time` has reached `mark`, on a clock whose milliseconds wrap.
bool Reached(uint32_t time, uint32_t mark) { return static_cast<int32_t>(time - mark) >= 0; }

}  // namespace

void TWindowManager::HoldPressesFor(uint32_t ms, uint32_t longestMs) {
  const uint32_t now = host_->Timer();
  pressesHeld_ = true;
  holdRestartMs_ = ms;
  pressesHeldUntil_ = now + ms;
  pressesHeldAtMost_ = now + (longestMs > ms ? longestMs : ms);
  // The buttons show the hold by drawing faint.
  redraw_ = true;
}

bool TWindowManager::HoldsPresses() const { return pressesHeld_ && !Reached(host_->Timer(), pressesHeldUntil_); }

bool TWindowManager::IsHeldPress(const TEvent& event) {
  if (event.type == kEventLeftUp && releaseHeld_) {
    releaseHeld_ = false;
    return true;
  }
  if (event.type != kEventLeftDown) return false;
  const uint32_t now = host_->Timer();
  if (pressesHeld_ && Reached(now, pressesHeldUntil_)) pressesHeld_ = false;
  if (pressesHeld_) {
    // Still clicking: the wait starts again, up to its bound.
    pressesHeldUntil_ = now + holdRestartMs_;
    if (Reached(pressesHeldUntil_, pressesHeldAtMost_)) pressesHeldUntil_ = pressesHeldAtMost_;
  }
  // The release of a held press is held too; a press let through ends the wait for one
  // that never came.
  releaseHeld_ = pressesHeld_;
  return pressesHeld_;
}

void TWindowManager::HandleMouseEvent(const TEvent& event, TModalWindow* top) {
  if (IsHeldPress(event)) return;
  if (!capture_.empty()) {
    // A copy: handlers may capture or release while we walk.
    const std::vector<TWindow*> captured(capture_.begin(), capture_.end());
    // Events carry screen coordinates.
    const TWindowPoint screenPoint{event.x, event.y};
    for (TWindow* window : captured) {
      if (GetTopModal() != top) break;
      if (!HoldsMouse(window)) continue;  // released (or deleted) by an earlier handler
      const TRect rect = window->GetScreenRect();
      const bool inside = screenPoint.x >= rect.left && screenPoint.x < rect.right && screenPoint.y >= rect.top &&
                          screenPoint.y < rect.bottom;
      if (!inside) window->OnMouseLeave();
      if (inside || HoldsMouse(window)) window->DispatchEvent(InWindowSpace(event, window), false);
    }
    DeliverQueuedMessages();
    return;
  }

  TWindow* target = top->HitTest(top->FromScreen(TWindowPoint{event.x, event.y}), -1);
  if (!target) target = top;
  const bool handled = target->DispatchEvent(InWindowSpace(event, target), false);
  if (!handled && event.type == kEventLeftUp && GetSettingBool(str(setting::kOverlayMouse)))
    PostMessage(std::make_unique<TMessage>(kPressAnyKey, str("mouse:up"), nullptr));
  DeliverQueuedMessages();
}

void TWindowManager::HandleMouseLeft(TModalWindow* top) {
  const std::vector<TWindow*> captured(capture_.begin(), capture_.end());
  for (TWindow* window : captured) {
    if (GetTopModal() != top) break;
    if (HoldsMouse(window)) window->OnMouseLeave();
  }
  DeliverQueuedMessages();
}

// Movies ---------------------------------------------------------------------------------------

void TWindowManager::StopMovieAndResume() {
  if (windowScript_) {
    windowScript_->StopMovieAndResume();
  } else if (TMovieHost* movie = TMovieHost::Showing()) {
    movie->Close();
  }
}

// Frames -------------------------------------------------------------------------------------

void TWindowManager::FrameStep() {
  abortDraw_ = false;
  if (movieShowing_ || !redraw_) return;
  if (!host_->IsPresentDone()) return;
  const uint32_t interval = host_->WantsFastFrames() ? kForegroundFrameMs : kBackgroundFrameMs;
  const uint32_t now = host_->Timer();
  if (now < lastFrameTime_ + interval) return;
  lastFrameTime_ = now;
  if (modalStack_.empty()) return;

  host_->RunPlatformFramePass();
  if (TModalWindow* top = GetTopModal()) top->RunTasks(kFramePass);
  if (!host_->BeginDraw()) return;  // the request stays for the next frame
  // Taken only once the frame has begun: a request made from here on, by this thread or
  // the pointer thread, is kept for the next frame.
  redraw_.exchange(false);
  DrawModalStack();
  host_->EndDraw();
}

void TWindowManager::DrawModalStack() {
  if (abortDraw_ || modalStack_.empty() || !host_->IsDisplayReady()) return;
  if (topModalOnly_) {
    GetTopModal()->DrawTree();
    return;
  }
  // Start at the highest modal window that an opaque window covers entirely.
  auto start = std::prev(modalStack_.end());
  for (auto it = modalStack_.begin(); it != modalStack_.end(); ++it) {
    TModalWindow* window = *it;
    if ((window->GetFlags() & kWindowOpaque) && screen_ && window->GetWidth() == screen_->GetWidth() &&
        window->GetHeight() == screen_->GetHeight()) {
      start = it;
      break;
    }
  }
  // A snapshot from the bottom up: a popped window stops the loop through abortDraw.
  std::vector<TModalWindow*> order;
  for (auto it = start;; --it) {
    order.push_back(*it);
    if (it == modalStack_.begin()) break;
  }
  for (TModalWindow* window : order) {
    if (!host_->IsDisplayReady()) return;
    window->DrawTree();
    if (abortDraw_) return;
  }
}

// The modal stack -------------------------------------------------------------------------------

void TWindowManager::PushModal(std::unique_ptr<TModalWindow> owned) {
  if (!owned) return;
  TModalWindow* window = owned.get();
  if (!capture_.empty()) {
    const std::vector<TWindow*> captured(capture_.begin(), capture_.end());
    capture_.clear();
    for (TWindow* held : captured) held->OnMouseLeave();
  }
  TModalWindow* previous = GetTopModal();
  modalStack_.push_front(window);
  if (previous) {
    previous->AddChild(std::move(owned), false);
    previous->GetClock()->Pause();
  } else {
    bottomModal_ = std::move(owned);
  }
  SetFocusWindow(window);
  if (script_) script_->SetCurrentWindow(window);
  window->OnAdded();
  if (window->GetWidth() == 0 && window->GetParent())
    window->SetSize(window->GetParent()->GetWidth(), window->GetParent()->GetHeight());
  redraw_ = true;
}

namespace {
// Children before their parent; the popped window itself is left out.
void TellModalPopped(TWindow* window) {
  for (TWindow* child : window->GetChildren()) {
    TellModalPopped(child);
    child->OnModalPopped();
  }
}
}  // namespace

void TWindowManager::PopModal() {
  if (modalStack_.empty()) return;
  TModalWindow* window = modalStack_.front();
  std::unique_ptr<TWindow> owned;
  if (TWindow* parent = window->GetParent())
    owned = parent->RemoveChild(window);
  else if (bottomModal_.get() == window)
    owned = std::move(bottomModal_);
  // Either way the window leaves the stack; one that someone else took out of the tree
  // stays theirs.
  if (owned) AddToDeleteList(std::move(owned));
  modalStack_.pop_front();
  window->ClearTasks();
  // A hold is for the window that just came; closed (by a key) within it, the window under
  // it takes the next press. The release of a press already held stays held.
  pressesHeld_ = false;
  if (screen_ == window) screen_ = nullptr;
  if (TModalWindow* top = GetTopModal()) {
    if (script_) script_->SetCurrentWindow(top);
    SetFocusWindow(top);
  } else {
    if (script_) script_->SetCurrentWindow(nullptr);
    if (focus_ && IsInsideOf(focus_, window)) focus_ = nullptr;
  }
  TellModalPopped(window);
  redraw_ = true;
  abortDraw_ = true;
}

void TWindowManager::PopModalsTo(const str& name) {
  bool found = false;
  for (TWindow* w = GetTopModal(); w; w = w->GetParent()) {
    if (CastToModalWindow(w) && (w->GetName() == name || w->GetIdString() == name)) {
      found = true;
      break;
    }
  }
  if (!found) DebugLog("ERROR: No modal window '%s' to close", name.c_str());
  if (found) {
    while (TModalWindow* top = GetTopModal()) {
      const bool last = top->GetName() == name || top->GetIdString() == name;
      PopModal();
      if (last) break;
    }
  }
  if (TModalWindow* top = GetTopModal()) top->GetClock()->Start();
}

bool TWindowManager::SetScreen(std::unique_ptr<TModalWindow> owned) {
  if (!owned) return false;
  TModalWindow* screen = owned.get();
  screen_ = screen;
  PushModal(std::move(owned));
  int32_t width = 0;
  int32_t height = 0;
  host_->GetViewportSize(width, height);
  if (width > 0 && height > 0) screen->SetSize(width, height);
  return screen->OnAdded();
}

TWindow* TWindowManager::GetScreen() { return screen_; }

// Capture and focus -------------------------------------------------------------------------------

void TWindowManager::CaptureMouse(TWindow* window) {
  if (window && !HoldsMouse(window)) capture_.push_front(window);
}

void TWindowManager::ReleaseMouse(TWindow* window) { capture_.remove(window); }

bool TWindowManager::HoldsMouse(TWindow* window) const {
  for (TWindow* held : capture_)
    if (held == window) return true;
  return false;
}

void TWindowManager::SetFocusWindow(TWindow* window) {
  TWindow* previous = focus_;
  focus_ = window;
  if (window) window->OnFocus(previous);
}

void TWindowManager::AddToDeleteList(std::unique_ptr<TWindow> owned) {
  if (!owned) return;
  TWindow* window = owned.get();
  pendingDelete_.push_back(std::move(owned));
  for (const auto& message : messageQueue_)
    if (IsInsideOf(message->GetTarget(), window)) message->SetTarget(nullptr);
  capture_.remove(window);
}

void TWindowManager::ForgetWindow(TWindow* window) {
  if (script_) script_->ForgetWindow(window);
  if (focus_ == window) focus_ = nullptr;
  capture_.remove(window);
  for (TWindow* w = GetTopModal(); w; w = w->GetParent())
    if (TModalWindow* modal = CastToModalWindow(w)) modal->ForgetFocusChild(window);
  if (screen_ == window) screen_ = nullptr;
  modalStack_.remove_if([window](TModalWindow* modal) { return modal == window; });
}

void TWindowManager::DeletePendingWindows() {
  // Destructors may post messages and even add to the list; take the list first.
  while (!pendingDelete_.empty()) {
    std::list<std::unique_ptr<TWindow>> batch;
    batch.swap(pendingDelete_);
    while (!batch.empty()) batch.pop_front();
  }
}

// Messages -------------------------------------------------------------------------------------

void TWindowManager::PostMessage(std::unique_ptr<TMessage> message) {
  if (message) messageQueue_.push_back(std::move(message));
}

void TWindowManager::DeliverQueuedMessages() {
  while (!messageQueue_.empty()) {
    std::unique_ptr<TMessage> message = std::move(messageQueue_.front());
    messageQueue_.pop_front();
    DeliverOne(std::move(message));
  }
}

void TWindowManager::DeliverOne(std::unique_ptr<TMessage> message) {
  if (message->GetType() == kQuitNow) {
    message.reset();
    host_->PostQuit();
    return;
  }
  RouteMessage(std::move(message));
}

// A message that no one takes is dropped when it goes out of scope.
void TWindowManager::RouteMessage(std::unique_ptr<TMessage> message) {
  if (!message) return;
  TWindow* target = message->GetTarget();
  if (!target) target = focus_;
  if (!target) target = GetTopModal();
  if (!target) return;
  TWindow* modal = nullptr;
  for (TWindow* w = target; w; w = w->GetParent()) {
    if (w->HandleMessage(message->GetMessage())) return;
    if (w->GetFlags() & kWindowModalRoot) {
      modal = w;
      break;
    }
  }
  if (TModalWindow* modalWindow = CastToModalWindow(modal)) {
    TWindow* focusChild = modalWindow->GetFocusChild();
    if (focusChild && focusChild->HandleMessage(message->GetMessage())) return;
  }
  if (script_) script_->TakeMessage(std::move(message));
}

void SetMouseCapture(TWindow* window, bool on) {
  TWindowManager* manager = GetInstalledWindowManager();
  if (manager == nullptr) return;
  if (on)
    manager->CaptureMouse(window);
  else
    manager->ReleaseMouse(window);
}
