#pragma once
// The pointer thread: between frames it keeps the software pointer drawn where the mouse
// is, about every 16 ms while a position is known and every 250 ms otherwise. It never
// calls the window system; it only asks the display, which serialises the drawing itself.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TCursorThread {
 public:
  // One turn of the thread's work: answers how long to sleep before the next turn.
  using Turn = std::function<int()>;

  TCursorThread() = default;
  ~TCursorThread() { Stop(); }
  TCursorThread(const TCursorThread&) = delete;
  TCursorThread& operator=(const TCursorThread&) = delete;

  void Start(Turn turn);
  // Asks the thread to end and waits until it has; a sleeping thread wakes at once.
  void Stop();
  bool IsRunning() const { return thread_.joinable(); }
  // How many turns have run (for tests).
  int TurnCount() const { return turns_.load(); }

 private:
  void Run(Turn turn);

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<int> turns_{0};
};
