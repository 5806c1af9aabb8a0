#include "tools/soak/memory_use.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(SOAK_ASAN)
#define SOAK_ASAN 1
#endif

#ifdef SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

MemoryUse MemoryUse::Now() {
  MemoryUse use;
  use.residentKiB = ResidentKiB();
#ifdef SOAK_ASAN
  use.liveKiB = static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
  use.heapKiB = static_cast<long>(__sanitizer_get_heap_size() / 1024);
#else
  // Chunks too large for the arenas are mapped on their own and counted apart.
  const struct mallinfo2 info = mallinfo2();
  use.liveKiB = static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
  return use;
}

std::string MemoryUse::Text() const {
  std::string text =
      "resident memory " + std::to_string(residentKiB) + " KiB, live " + std::to_string(liveKiB) + " KiB";
  if (heapKiB >= 0) text += " (allocator heap " + std::to_string(heapKiB) + " KiB)";
  return text;
}
