#pragma once
// How the sound manager and its streams report a failing device call: one log line with
// the result code, the source module and the line. Running out of video memory is told to
// the application object first.

#include "platform/api/audio.h"

void ReportSoundError(platform::AudioResult result, const char* module, int line);

// Reports `result` when it is a failure; answers it either way.
#define SOUND_CHECK(call, module)                           \
  ([&]() {                                                  \
    const platform::AudioResult soundResult_ = (call);      \
    if (platform::AudioFailed(soundResult_))                \
      ReportSoundError(soundResult_, module, __LINE__);     \
    return soundResult_;                                    \
  }())
