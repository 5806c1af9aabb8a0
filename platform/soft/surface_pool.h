// What every surface of one software display shares: the video-memory budget, the list
// of live surfaces (so the display can lose and restore them all), the fault injector and
// the record of what reached the screen.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/api/surface.h"
#include "platform/soft/fault_injector.h"

namespace platform::soft {

class SoftSurface;

class SurfacePool {
 public:
  SurfacePool(std::shared_ptr<FaultInjector> faults, uint64_t videoMemoryBytes);

  FaultInjector& Faults() { return *faults_; }

  // Video memory. Reserve answers false when `bytes` do not fit.
  bool ReserveVideoMemory(uint64_t bytes);
  void ReleaseVideoMemory(uint64_t bytes);
  uint64_t TotalVideoMemory() const;
  uint64_t FreeVideoMemory() const;
  void SetTotalVideoMemory(uint64_t bytes);  // the free figure follows, never below 0

  // Counts display-mode changes; surfaces made under an older mode cannot be restored.
  uint64_t ModeGeneration() const { return modeGeneration_.load(); }
  void NoteModeChange() { ++modeGeneration_; }

  void Register(const std::shared_ptr<SoftSurface>& surface);
  // Every live surface, oldest first.
  std::vector<std::shared_ptr<SoftSurface>> LiveSurfaces();

  // The screen: every change of a primary surface's picture counts as a presentation.
  void NotePresented(const SurfaceRect& area);
  uint64_t PresentCount() const;
  SurfaceRect LastPresentedArea() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<FaultInjector> faults_;
  uint64_t totalVideoMemory_;
  uint64_t usedVideoMemory_ = 0;
  std::vector<std::weak_ptr<SoftSurface>> surfaces_;
  uint64_t presentCount_ = 0;
  std::atomic<uint64_t> modeGeneration_{0};
  SurfaceRect lastPresented_;
};

}  // namespace platform::soft
