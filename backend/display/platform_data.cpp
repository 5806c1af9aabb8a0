#include "backend/display/platform_data.h"

#include "core/render/texture.h"

TPlatformData::TPlatformData() : context(std::make_unique<TDXContext>()) {}

void TPlatformData::SetReady(bool ready) {
  const TDevicePhase target = ready ? TDevicePhase::kReady : TDevicePhase::kNotReady;
  if (phase == TDevicePhase::kBroken)
    brokenMark.resumePhase = target;
  else
    phase = target;
}

void TPlatformData::MarkBroken() {
  const TDevicePhase now = phase;
  if (now == TDevicePhase::kBroken) return;
  brokenMark.resumePhase = now;
  phase = TDevicePhase::kBroken;
}

void TPlatformData::ClearBroken() {
  if (phase == TDevicePhase::kBroken) phase = brokenMark.resumePhase;
}

bool TPlatformData::HasReadyDevice() const {
  const TDevicePhase now = phase;
  return now == TDevicePhase::kReady || (now == TDevicePhase::kBroken && brokenMark.resumePhase == TDevicePhase::kReady);
}
