// Faults a test (or the headless build) can make the software display answer: each call
// site has a queue of result codes that its next calls answer, one per call, before
// behaving normally again.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/api/display_result.h"

namespace platform::soft {

enum class FaultSite {
  CreateDriver,          // DisplaySystem::CreateDriver, whatever the adapter
  SetCooperativeLevel,
  TestCooperativeLevel,
  SetDisplayMode,
  CreateSurface,
  CreateDevice,
  RestoreAllSurfaces,
  SurfaceRestore,
  Lock,
  Blit,                  // Blit, BlitFast and Fill
  Flip,
  FlipStatus,            // GetFlipStatus
  BltStatus,             // GetBltStatus
  BeginScene,
  EndScene,
  SetViewport,
  SetRenderTarget,
  DrawPrimitive,         // DrawPrimitive and DrawIndexedPrimitive
  Count
};

class FaultInjector {
 public:
  // The next `times` calls at `site` answer `code`.
  void Inject(FaultSite site, DisplayResult code, int times = 1);
  // Answers the queued fault of `site` and removes it, or kDisplayOk when none is queued.
  DisplayResult Take(FaultSite site);
  int Pending(FaultSite site) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::array<std::deque<DisplayResult>, static_cast<size_t>(FaultSite::Count)> queues_;
};

}  // namespace platform::soft
