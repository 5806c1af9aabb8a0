#pragma once
// Scoped pixel access to a device surface: the whole surface is locked while the object
// lives and unlocked when it goes, on every way out of the scope. A failed lock leaves
// nothing to unlock; its answer is kept for the caller to check or report.

#include "platform/api/surface.h"

class TSurfaceLock {
 public:
  explicit TSurfaceLock(platform::Surface& surface, uint32_t blitFlags = platform::kBlitWait);
  ~TSurfaceLock();
  TSurfaceLock(const TSurfaceLock&) = delete;
  TSurfaceLock& operator=(const TSurfaceLock&) = delete;

  // The surface's answer to the lock.
  platform::DisplayResult Result() const { return result_; }
  bool IsLocked() const { return locked_; }
  // The first pixel and the bytes from one row to the next; null and 0 unless locked.
  void* Bits() const { return area_.bits; }
  int32_t Pitch() const { return area_.pitch; }

  // Unlocks before the scope ends and answers the surface's answer; kDisplayOk when
  // nothing is held.
  platform::DisplayResult Unlock();

 private:
  platform::Surface& surface_;
  platform::LockedArea area_;
  platform::DisplayResult result_;
  bool locked_ = false;
};
