#pragma once
// How the display back end reports a failing device call: one log line naming the result
// code, the source file and the line. Running out of video memory is told to the display
// handler first, which switches to low-memory video.

#include "platform/api/display_result.h"

void ReportDxError(platform::DisplayResult result, const char* file, int line);

// Reports `result` when it is a failure; answers it either way.
#define DX_CHECK(call, file)                                   \
  ([&]() {                                                     \
    const platform::DisplayResult dxResult_ = (call);          \
    if (platform::DisplayFailed(dxResult_))                    \
      ReportDxError(dxResult_, file, __LINE__);                \
    return dxResult_;                                          \
  }())
