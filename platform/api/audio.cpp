#include "platform/api/audio.h"

namespace platform {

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
