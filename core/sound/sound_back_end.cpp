#include "core/sound/sound_back_end.h"

#include <atomic>

#include "core/sound/sound_spooler.h"

namespace {
std::atomic<TSoundBackEnd*> g_backEnd{nullptr};
}

void TSpoolerRelease::operator()(TStreamSpooler* spooler) const {
  if (spooler) spooler->Release();
}

TSoundBackEnd* GetSoundBackEnd() { return g_backEnd.load(std::memory_order_acquire); }

TSoundBackEnd* SetSoundBackEnd(TSoundBackEnd* backEnd) { return g_backEnd.exchange(backEnd, std::memory_order_acq_rel); }

std::unique_lock<TSoundLock> HoldSoundLock() {
  TSoundBackEnd* backEnd = GetSoundBackEnd();
  if (!backEnd) return {};
  return std::unique_lock<TSoundLock>(backEnd->GetSoundLock());
}
