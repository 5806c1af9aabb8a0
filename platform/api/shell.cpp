#include "platform/api/shell.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::atomic<Shell*> g_shell{nullptr};
}

Shell& shell() {
  Shell* impl = g_shell.load(std::memory_order_acquire);
  if (!impl) {
    std::fputs("platform::shell(): no implementation installed; call platform::InstallShell first\n", stderr);
    std::abort();
  }
  return *impl;
}

Shell* InstallShell(Shell* impl) { return g_shell.exchange(impl, std::memory_order_acq_rel); }

}  // namespace platform
