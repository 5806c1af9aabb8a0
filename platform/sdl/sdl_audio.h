// The software mixer played through SDL's audio output: the device opens at 44,100 Hz,
// 16-bit stereo, and SDL's audio thread pulls each block from the mixer (which takes only
// the mixer's own lock). The output is opened by the first CreateDevice, on the main
// thread, and closed with this object. Without an output device CreateDevice answers
// kAudioNoDriver and the program runs silently.
#pragma once

#include <cstdint>
#include <string>

#include "platform/soft/soft_audio.h"

namespace platform {

class SdlAudio : public soft::SoftAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio() override;

  // Why the output could not be opened, empty while nothing failed.
  const std::string& Error() const { return error_; }

 protected:
  AudioResult OpenOutput() override;

 private:
  static void Pull(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  std::string error_;
};

}  // namespace platform
