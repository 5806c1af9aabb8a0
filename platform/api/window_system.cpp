#include "platform/api/window_system.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::atomic<WindowSystem*> g_windowing{nullptr};
}

WindowSystem& windowing() {
  WindowSystem* impl = g_windowing.load(std::memory_order_acquire);
  if (!impl) {
    std::fputs("platform::windowing(): no implementation installed; call platform::InstallWindowing first\n",
               stderr);
    std::abort();
  }
  return *impl;
}

WindowSystem* InstallWindowing(WindowSystem* impl) { return g_windowing.exchange(impl, std::memory_order_acq_rel); }

}  // namespace platform
