#include "platform/api/display_device.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::atomic<DisplaySystem*> g_displays{nullptr};
}

DisplaySystem& displays() {
  DisplaySystem* impl = g_displays.load(std::memory_order_acquire);
  if (!impl) {
    std::fputs("platform::displays(): no implementation installed; call platform::InstallDisplaySystem first\n",
               stderr);
    std::abort();
  }
  return *impl;
}

DisplaySystem* InstallDisplaySystem(DisplaySystem* impl) {
  return g_displays.exchange(impl, std::memory_order_acq_rel);
}

}  // namespace platform
