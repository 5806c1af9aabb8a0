#include "backend/sound/sound_report.h"

#include "core/app/platform.h"
#include "core/base/log.h"

void ReportSoundError(platform::AudioResult result, const char* module, TSourceLocation where) {
  ReportSoundError(result, module, kSoundGoesOn, where);
}

void ReportSoundError(platform::AudioResult result, const char* module, const char* then, TSourceLocation where) {
  if (result == platform::kAudioOutOfVideoMemory) {
    if (TPlatform* app = TPlatform::GetInstance()) app->OnOutOfVideoMemory();
  }
  DebugLog("DX Error: %s (0x%x), File %s, Line %d: %s", platform::AudioResultMeaning(result), result, module,
           static_cast<int>(where.line()), then ? then : kSoundGoesOn);
}

platform::AudioResult SoundCheck(platform::AudioResult result, const char* module, TSourceLocation where) {
  return SoundCheck(result, module, kSoundGoesOn, where);
}

platform::AudioResult SoundCheck(platform::AudioResult result, const char* module, const char* then,
                                 TSourceLocation where) {
  if (platform::AudioFailed(result)) ReportSoundError(result, module, then, where);
  return result;
}
