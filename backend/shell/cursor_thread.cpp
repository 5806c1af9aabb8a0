#include "backend/shell/cursor_thread.h"

#include <chrono>

void TCursorThread::Start(Turn turn) {
  if (thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = false;
  }
  thread_ = std::thread([this, turn = std::move(turn)] { Run(turn); });
}

void TCursorThread::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TCursorThread::Run(Turn turn) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    lock.unlock();
    const int sleepMs = turn();
    turns_.fetch_add(1);
    lock.lock();
    // Sleeps on real time: the pointer follows the real mouse whatever clock the game uses.
    wake_.wait_for(lock, std::chrono::milliseconds(sleepMs), [this] { return stop_; });
  }
}
