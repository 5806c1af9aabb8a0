#include "platform/api/audio.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<AudioSystem*> g_audio{nullptr};
}

AudioSystem* audio() { return g_audio.load(std::memory_order_acquire); }

AudioSystem* InstallAudio(AudioSystem* impl) { return g_audio.exchange(impl, std::memory_order_acq_rel); }

PcmFormat MakePcmFormat(uint32_t rate, uint16_t channels, uint16_t bitsPerSample) {
  PcmFormat format;
  format.channels = channels;
  format.samplesPerSecond = rate;
  format.bitsPerSample = bitsPerSample;
  format.blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
  format.averageBytesPerSecond = rate * format.blockAlign;
  return format;
}

}  // namespace platform
