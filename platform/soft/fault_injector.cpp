#include "platform/soft/fault_injector.h"

namespace platform::soft {

void FaultInjector::Inject(FaultSite site, DisplayResult code, int times) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < times; ++i) queues_[static_cast<size_t>(site)].push_back(code);
}

DisplayResult FaultInjector::Take(FaultSite site) {
  std::lock_guard lock(mutex_);
  auto& q = queues_[static_cast<size_t>(site)];
  if (q.empty()) return kDisplayOk;
  DisplayResult r = q.front();
  q.pop_front();
  return r;
}

int FaultInjector::Pending(FaultSite site) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(queues_[static_cast<size_t>(site)].size());
}

void FaultInjector::Clear() {
  std::lock_guard lock(mutex_);
  for (auto& q : queues_) q.clear();
}

}  // namespace platform::soft
