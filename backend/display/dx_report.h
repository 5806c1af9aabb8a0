#pragma once
// How the display back end reports a failing device call: one log line that says in words
// what the result code means, with the code, the source module and the caller's line, and
// what the program does about it. Running out of video memory is told to the display
// handler first, which switches to low-memory video.

#include "core/base/source_location.h"
#include "platform/api/display_result.h"

// What the program does after a failure when the caller says nothing else: the failed
// step is left out and work goes on.
inline constexpr const char* kDxGoesOn = "the program goes on without it";

// Logs `result` as a failure of the call at `where` in module `source`; `then` says what
// the program does about it (e.g. "the frame is skipped").
void ReportDxError(platform::DisplayResult result, const char* source,
                   TSourceLocation where = TSourceLocation::current());
void ReportDxError(platform::DisplayResult result, const char* source, const char* then,
                   TSourceLocation where = TSourceLocation::current());

// Reports `result` when it is a failure; answers it either way, so a call can be checked
// where it is made: if (DisplayFailed(DxCheck(surface->Flip(), kSource, "..."))) ...
platform::DisplayResult DxCheck(platform::DisplayResult result, const char* source,
                                TSourceLocation where = TSourceLocation::current());
platform::DisplayResult DxCheck(platform::DisplayResult result, const char* source, const char* then,
                                TSourceLocation where = TSourceLocation::current());
