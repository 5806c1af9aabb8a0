#pragma once
// TWindowManager: owner and heartbeat of the window system. It takes every event of the
// game's loop, routes mouse input to the window holding the mouse or under the pointer and
// keys to the focus window, runs the top modal window's tasks, paces frames, keeps the
// modal stack, queues messages and delivers them up the tree to the window script, and
// deletes popped windows at the next event so a handler may pop its own window safely.

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>

#include "core/base/str.h"
#include "core/ui/window_services.h"

class TDialog;
class TModalWindow;
class TWindow;
class TWindowScript;
class TMessage;
struct TEvent;

// What the manager needs of the running application: its clock, the display and the
// platform's task list. The default host asks TPlatform and TRenderer; tests pass their own.
class TWindowManagerHost {
 public:
  virtual ~TWindowManagerHost() = default;
  virtual uint32_t Timer() = 0;
  // Frames are paced at 12 ms rather than 200 ms (foreground, "-pq=", inside a host window).
  virtual bool WantsFastFrames() = 0;
  virtual bool IsPresentDone() = 0;
  virtual bool IsDisplayReady() = 0;
  // The platform task list's frame pass.
  virtual void RunPlatformFramePass() = 0;
  virtual bool BeginDraw() = 0;
  virtual void EndDraw() = 0;
  virtual void PostQuit() = 0;
  // The renderer's viewport size, for the screen.
  virtual void GetViewportSize(int32_t& width, int32_t& height) = 0;
};

// The host backed by TPlatform and TRenderer. `fastFrames` forces the 12 ms pace.
std::unique_ptr<TWindowManagerHost> MakePlatformWindowManagerHost(bool fastFrames);

// What the manager hands the window script, which is installed later by its owner.
class TWindowScriptSink {
 public:
  virtual ~TWindowScriptSink() = default;
  // A message no window handled.
  virtual void TakeMessage(std::unique_ptr<TMessage> message) = 0;
  // The window becomes the script's only current window (null: none).
  virtual void SetCurrentWindow(TWindow* window) = 0;
  // The window is being deleted: the script drops every pointer to it.
  virtual void ForgetWindow(TWindow* window) { (void)window; }
};

class TWindowManager : public TWindowServices {
 public:
  explicit TWindowManager(std::unique_ptr<TWindowManagerHost> host);
  ~TWindowManager() override;
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  void HandleEvent(const TEvent& event);

  // The modal stack. A pushed window becomes a child of the one below it, which owns it;
  // the manager owns the bottom one.
  TModalWindow* GetTopModal() const { return modalStack_.empty() ? nullptr : modalStack_.front(); }
  void PushModal(std::unique_ptr<TModalWindow> window);
  void PopModal();
  void PopModalsTo(const str& name);
  bool SetScreen(std::unique_ptr<TModalWindow> screen);
  size_t ModalDepth() const { return modalStack_.size(); }

  // For `ms` from now a press of the left button goes to no window, nor does its release: a
  // screen just brought up by a click does not take the quick second click the player meant
  // for the screen before it. A press held starts the `ms` again, so a player still clicking
  // away at what was there before has to pause; but never past `longestMs` from now, so a
  // player who never pauses still gets through. Buttons draw faint while presses are held.
  // Popping a modal window ends the hold.
  void HoldPressesFor(uint32_t ms, uint32_t longestMs);
  // Whether a press now would be held.
  bool HoldsPresses() const;

  // Mouse capture, newest first.
  void CaptureMouse(TWindow* window);
  void ReleaseMouse(TWindow* window);
  bool HoldsMouse(TWindow* window) const;

  void DeliverQueuedMessages();
  // Routes a message from its target (or the focus window, or the top modal window) up to
  // the first modal window, its focus child, then the window script.
  void RouteMessage(std::unique_ptr<TMessage> message);

  // Movie host flags.
  void SetMovieShowing(bool on) { movieShowing_ = on; }
  bool IsMovieShowing() const { return movieShowing_; }
  void SetInputBlocked(bool on) { inputBlocked_ = on; }
  bool IsInputBlocked() const { return inputBlocked_; }
  // The user closed the window: the window script ends its movie and goes on; without a
  // script the movie that shows ends.
  void StopMovieAndResume();
  void SetTopModalOnly(bool on) { topModalOnly_ = on; }
  bool IsRedrawRequested() const { return redraw_.load(); }

  // The window script's seam; null until one is installed (not owned).
  void SetScriptSink(TWindowScriptSink* sink);
  TWindowScriptSink* GetScriptSink() const { return script_; }

  // The window script (not owned; null uninstalls): it takes the messages no window
  // handled, gets "SetTopModalOnly", and its coroutine's timer joins the task list.
  void SetScript(TWindowScript* script);
  TWindowScript* GetScript() const { return windowScript_; }
  // Registers a window type with the window script; false (logged) without one.
  bool RegisterWindowType(const str& name, std::unique_ptr<TWindow> (*creator)());
  // Runs a window script file with the window as the current window, so the windows the
  // file creates become its children. False when the file is missing or fails (logged).
  bool RunScriptInWindow(TWindow* window, const str& path);
  // Whether text windows look their labels up in the string table; answers the previous
  // setting.
  bool SetLabelLookup(bool on);
  bool GetLabelLookup() const;
  // Creates a dialog that builds itself from the script file with the body and title
  // texts, names it and pushes it. Null when it could not build itself (logged; nothing is
  // left on the stack).
  TDialog* PushDialog(const str& script, const str& body, const str& title, const str& name);

  // TWindowServices.
  // Any thread may ask for a redraw: the pointer thread does when it moves the pointer.
  void Invalidate() override { redraw_.store(true); }
  TWindow* GetFocusWindow() override { return focus_; }
  void SetFocusWindow(TWindow* window) override;
  void PostMessage(std::unique_ptr<TMessage> message) override;
  TWindow* GetScreen() override;
  void AddToDeleteList(std::unique_ptr<TWindow> window) override;
  void ForgetWindow(TWindow* window) override;

 private:
  void DeletePendingWindows();
  void HandleMouseEvent(const TEvent& event, TModalWindow* top);
  // Whether the event is a press held by HoldPressesFor, or the release of one.
  bool IsHeldPress(const TEvent& event);
  void HandleMouseLeft(TModalWindow* top);
  void FrameStep();
  void DrawModalStack();
  void DeliverOne(std::unique_ptr<TMessage> message);

  std::unique_ptr<TWindowManagerHost> host_;
  TWindowServices* previousServices_ = nullptr;
  TModalWindow* screen_ = nullptr;
  bool abortDraw_ = false;
  uint32_t lastFrameTime_ = 0;
  std::unique_ptr<TModalWindow> bottomModal_;  // it has no parent to own it
  std::list<TModalWindow*> modalStack_;        // not owned: each lies in the tree
  std::list<std::unique_ptr<TWindow>> pendingDelete_;
  std::atomic<bool> movieShowing_{false};  // the pointer thread reads it
  std::atomic<bool> inputBlocked_{false};
  bool topModalOnly_ = false;
  std::atomic<bool> redraw_{true};  // set by any thread, taken by the frame
  std::list<TWindow*> capture_;
  uint32_t pressesHeldUntil_ = 0;
  uint32_t holdRestartMs_ = 0;   // the wait a held press starts again
  uint32_t pressesHeldAtMost_ = 0;  // no held press moves the end of the wait past it
  bool pressesHeld_ = false;
  bool releaseHeld_ = false;  // the release of a held press goes nowhere either
  TWindow* focus_ = nullptr;
  TWindowScriptSink* script_ = nullptr;
  TWindowScript* windowScript_ = nullptr;
  std::list<std::unique_ptr<TMessage>> messageQueue_;
};

// The installed window manager (the one that is the window services), or null. A window
// manager installs itself in platform::Service<TWindowManager> while it lives.
inline TWindowManager* GetInstalledWindowManager() { return platform::Service<TWindowManager>::Get(); }

// Captures the mouse for the window (on) or releases it, through the installed window
// manager; nothing happens without one.
void SetMouseCapture(TWindow* window, bool on);
