#pragma once
// What the soak measures of its own memory: resident memory, as the system sees it, and the
// bytes the program holds allocated (live), as its allocator counts them.
//
// Resident memory also holds what the allocator keeps for reuse: its heap goes on settling
// upwards long after the program's own memory has, so a leak shows in the live bytes, and
// resident memory only bounds the whole loosely.

#include <string>

struct MemoryUse {
  long residentKiB = 0;
  // Allocated and not yet freed: the sanitizer allocator's count when the program runs
  // under AddressSanitizer, the C library's otherwise.
  long liveKiB = 0;
  // The allocator's heap (live bytes, freed ones it keeps for reuse, its own records), or -1
  // when the allocator does not tell.
  long heapKiB = -1;

  static MemoryUse Now();
  // Each figure raised to the other's where that is higher.
  void KeepHigher(const MemoryUse& other) {
    residentKiB = residentKiB > other.residentKiB ? residentKiB : other.residentKiB;
    liveKiB = liveKiB > other.liveKiB ? liveKiB : other.liveKiB;
    heapKiB = heapKiB > other.heapKiB ? heapKiB : other.heapKiB;
  }
  // "resident memory R KiB, live L KiB (allocator heap H KiB)".
  std::string Text() const;
};
