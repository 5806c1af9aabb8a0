#include "backend/sound/sound_report.h"

#include "core/app/platform.h"
#include "core/base/log.h"

void ReportSoundError(platform::AudioResult result, const char* module, const char* then, TSourceLocation where) {
  if (result == platform::kAudioOutOfVideoMemory) {
    if (TPlatform* app = TPlatform::GetInstance()) app->OnOutOfVideoMemory();
  }
  DebugLog("DX Error: %s (0x%x), File %s, Line %d: %s", platform::AudioResultMeaning(result), result, module,
           static_cast<int>(where.line()), then ? then : "the failed step is left out");
}

platform::AudioResult SoundCheck(platform::AudioResult result, const char* module, const char* then,
                                 TSourceLocation where) {
  if (platform::AudioFailed(result)) ReportSoundError(result, module, then, where);
  return result;
}
