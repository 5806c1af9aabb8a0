#include "core/base/app_time.h"

#include <utility>

#include "platform/api/os.h"

namespace {

std::function<int32_t()>& Source() {
  static std::function<int32_t()> source;
  return source;
}

}  // namespace

int32_t AppTimeMs() {
  const std::function<int32_t()>& source = Source();
  return source ? source() : platform::os().MonotonicMs();
}

void SetAppTimeSource(std::function<int32_t()> source) { Source() = std::move(source); }
