#include "backend/shell/pointer_thread.h"

void TPointerThread::Start() {
  stopped_ = false;
  thread_.Start([this] { return Turn(); });
}

void TPointerThread::Stop() {
  stopped_ = true;
  thread_.Stop();
}

template <class Change>
void TPointerThread::WithThreadPaused(Change change) {
  // The thread may be asking the service that changes; it waits meanwhile.
  const bool running = thread_.IsRunning();
  thread_.Stop();
  change();
  if (running && !stopped_) thread_.Start([this] { return Turn(); });
}

void TPointerThread::SetDisplay(TShellDisplay* display) {
  WithThreadPaused([&] { display_.store(display); });
}

void TPointerThread::SetWindowManager(TShellWindowManager* manager) {
  WithThreadPaused([&] { windowManager_.store(manager); });
}

int TPointerThread::Turn() {
  TShellDisplay* display = display_.load();
  TShellWindowManager* manager = windowManager_.load();
  if (display == nullptr || manager == nullptr || manager->IsMovieShowing()) return kIdleMs;
  if (!display->IsDeviceUsable()) return kIdleMs;
  return display->UpdatePointer(-1, -1).x != -1 ? kFollowMs : kIdleMs;
}
