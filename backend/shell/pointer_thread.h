#pragma once
// TPointerThread: the platform record's pointer thread with what it reads. Between frames it
// keeps the software pointer drawn where the mouse is (about every 16 ms while a position is
// known, every 250 ms otherwise), unless a movie is showing or the device cannot be used.
//
// It reads the display and the window manager, which the engine owns: changing either pauses
// the thread meanwhile, and the engine stops the thread for good before it deletes them.

#include <atomic>

#include "backend/shell/cursor_thread.h"
#include "core/render/shell_display.h"
#include "core/ui/shell_window_manager.h"

class TPointerThread {
 public:
  static constexpr int kFollowMs = 16;
  static constexpr int kIdleMs = 250;

  TPointerThread() = default;
  ~TPointerThread() { Stop(); }
  TPointerThread(const TPointerThread&) = delete;
  TPointerThread& operator=(const TPointerThread&) = delete;

  void Start();
  // Ends the thread and keeps it ended: later changes do not start it again.
  void Stop();
  bool IsRunning() const { return thread_.IsRunning(); }
  int TurnCount() const { return thread_.TurnCount(); }

  // The services it reads; null: none. Any thread may read them through these.
  void SetDisplay(TShellDisplay* display);
  TShellDisplay* Display() const { return display_.load(); }
  void SetWindowManager(TShellWindowManager* manager);
  TShellWindowManager* WindowManager() const { return windowManager_.load(); }

  // One turn; answers the sleep before the next.
  int Turn();

 private:
  template <class Change>
  void WithThreadPaused(Change change);

  std::atomic<TShellDisplay*> display_{nullptr};
  std::atomic<TShellWindowManager*> windowManager_{nullptr};
  bool stopped_ = false;
  TCursorThread thread_;
};
