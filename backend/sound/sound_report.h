#pragma once
// How the sound manager and its streams report a failing device call: one log line with
// the result code, the source module and the caller's line. Running out of video memory is
// told to the application object first.

#include <source_location>

#include "platform/api/audio.h"

// Logs `result` as a failure of the call at `where` in module `module`.
void ReportSoundError(platform::AudioResult result, const char* module,
                      std::source_location where = std::source_location::current());

// Reports `result` when it is a failure; answers it either way.
platform::AudioResult SoundCheck(platform::AudioResult result, const char* module,
                                 std::source_location where = std::source_location::current());
