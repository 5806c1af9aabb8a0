#include "backend/display/surface_lock.h"

TSurfaceLock::TSurfaceLock(platform::Surface& surface, uint32_t blitFlags)
    : surface_(surface), result_(surface.Lock(nullptr, &area_, blitFlags)) {
  locked_ = platform::DisplaySucceeded(result_);
  if (!locked_) area_ = platform::LockedArea();
}

TSurfaceLock::~TSurfaceLock() { Unlock(); }

platform::DisplayResult TSurfaceLock::Unlock() {
  if (!locked_) return platform::kDisplayOk;
  locked_ = false;
  area_ = platform::LockedArea();
  return surface_.Unlock();
}
