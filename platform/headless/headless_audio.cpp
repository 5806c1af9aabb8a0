#include "platform/headless/headless_audio.h"

namespace platform {

void HeadlessAudio::AdvanceMs(int ms) {
  if (ms > 0) AdvanceFrames(static_cast<size_t>(ms) * kOutputRate / 1000);
}

void HeadlessAudio::AdvanceFrames(size_t frames) {
  const size_t start = mixed_.size();
  mixed_.resize(start + frames * kOutputChannels);
  Mix(mixed_.data() + start, frames);
}

}  // namespace platform
