// The sound output tests run on: the software mixer with no real output. Audio time moves
// only when the test advances it; what was mixed meanwhile can be read back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/soft/soft_audio.h"

namespace platform {

class HeadlessAudio : public soft::SoftAudio {
 public:
  // Mixes `ms` milliseconds of output (44.1 frames a millisecond, rounded down) and keeps
  // the samples.
  void AdvanceMs(int ms);
  // Mixes exactly `frames` output frames.
  void AdvanceFrames(size_t frames);
  // Interleaved stereo samples mixed since the last ClearMixed.
  const std::vector<int16_t>& Mixed() const { return mixed_; }
  void ClearMixed() { mixed_.clear(); }

 private:
  std::vector<int16_t> mixed_;
};

}  // namespace platform
