#include "platform/soft/surface_pool.h"

#include <algorithm>

#include "platform/soft/soft_surface.h"

namespace platform::soft {

SurfacePool::SurfacePool(std::shared_ptr<FaultInjector> faults, uint64_t videoMemoryBytes)
    : faults_(std::move(faults)), totalVideoMemory_(videoMemoryBytes) {}

bool SurfacePool::ReserveVideoMemory(uint64_t bytes) {
  std::lock_guard lock(mutex_);
  if (usedVideoMemory_ + bytes > totalVideoMemory_) return false;
  usedVideoMemory_ += bytes;
  return true;
}

void SurfacePool::ReleaseVideoMemory(uint64_t bytes) {
  std::lock_guard lock(mutex_);
  usedVideoMemory_ -= std::min(bytes, usedVideoMemory_);
}

uint64_t SurfacePool::TotalVideoMemory() const {
  std::lock_guard lock(mutex_);
  return totalVideoMemory_;
}

uint64_t SurfacePool::FreeVideoMemory() const {
  std::lock_guard lock(mutex_);
  return totalVideoMemory_ > usedVideoMemory_ ? totalVideoMemory_ - usedVideoMemory_ : 0;
}

void SurfacePool::SetTotalVideoMemory(uint64_t bytes) {
  std::lock_guard lock(mutex_);
  totalVideoMemory_ = bytes;
}

void SurfacePool::Register(const std::shared_ptr<SoftSurface>& surface) {
  std::lock_guard lock(mutex_);
  std::erase_if(surfaces_, [](const std::weak_ptr<SoftSurface>& w) { return w.expired(); });
  surfaces_.push_back(surface);
}

std::vector<std::shared_ptr<SoftSurface>> SurfacePool::LiveSurfaces() {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<SoftSurface>> live;
  for (auto& w : surfaces_) {
    if (auto s = w.lock()) live.push_back(std::move(s));
  }
  return live;
}

void SurfacePool::NotePresented(const SurfaceRect& area) {
  std::lock_guard lock(mutex_);
  ++presentCount_;
  lastPresented_ = area;
}

uint64_t SurfacePool::PresentCount() const {
  std::lock_guard lock(mutex_);
  return presentCount_;
}

SurfaceRect SurfacePool::LastPresentedArea() const {
  std::lock_guard lock(mutex_);
  return lastPresented_;
}

}  // namespace platform::soft
