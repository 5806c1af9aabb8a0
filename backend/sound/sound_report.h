#pragma once
// How the sound manager and its streams report a failing device call: one log line that
// says in words what the result code means, with the code, the source module and the
// caller's line, and what the program does about it. Running out of video memory is told
// to the application object first.

#include "core/base/source_location.h"
#include "platform/api/audio.h"

// What the program does after a failure when the caller says nothing else.
inline constexpr const char* kSoundGoesOn = "the sound goes on as well as it can";

// Logs `result` as a failure of the call at `where` in module `module`; `then` says what
// the program does about it (e.g. "the game goes on without sound").
void ReportSoundError(platform::AudioResult result, const char* module,
                      TSourceLocation where = TSourceLocation::current());
void ReportSoundError(platform::AudioResult result, const char* module, const char* then,
                      TSourceLocation where = TSourceLocation::current());

// Reports `result` when it is a failure; answers it either way.
platform::AudioResult SoundCheck(platform::AudioResult result, const char* module,
                                 TSourceLocation where = TSourceLocation::current());
platform::AudioResult SoundCheck(platform::AudioResult result, const char* module, const char* then,
                                 TSourceLocation where = TSourceLocation::current());
