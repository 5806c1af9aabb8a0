#include "core/sound/sound_back_end.h"

#include "core/sound/sound_spooler.h"

void TSpoolerRelease::operator()(TStreamSpooler* spooler) const {
  if (spooler) spooler->Release();
}

std::unique_lock<TSoundLock> HoldSoundLock() {
  TSoundBackEnd* backEnd = GetSoundBackEnd();
  if (!backEnd) return {};
  return std::unique_lock<TSoundLock>(backEnd->GetSoundLock());
}
