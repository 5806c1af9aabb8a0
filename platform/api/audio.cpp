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

const char* AudioResultMeaning(AudioResult r) {
  switch (r) {
    case kAudioOk: return "no failure";
    case kAudioFail: return "the sound call failed for a reason it did not give";
    case kAudioInvalidArgument: return "the sound call was given a value it does not accept";
    case kAudioOutOfMemory: return "there is no memory left for the sound";
    case kAudioOutOfVideoMemory: return "the device has no memory left for the sound";
    case kAudioNoDriver: return "no sound device could be opened";
    case kAudioBufferLost: return "the sound's memory was lost and must be filled again";
    case kAudioAlreadyLocked: return "the sound's memory is already being written";
    default: return "the sound call failed with a code the program does not know";
  }
}

}  // namespace platform
