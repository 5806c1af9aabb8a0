#include "platform/api/os.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::atomic<Os*> g_os{nullptr};
}

Os& os() {
  Os* impl = g_os.load(std::memory_order_acquire);
  if (!impl) {
    std::fputs("platform::os(): no implementation installed; call platform::InstallOs first\n", stderr);
    std::abort();
  }
  return *impl;
}

Os* InstallOs(Os* impl) { return g_os.exchange(impl, std::memory_order_acq_rel); }

}  // namespace platform
