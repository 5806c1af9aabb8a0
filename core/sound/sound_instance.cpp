#include "core/sound/sound_instance.h"

#include <vector>

#include "core/sound/sound.h"
#include "core/sound/sound_back_end.h"
#include "core/sound/sound_data.h"
#include "core/sound/sound_spooler.h"

void TSoundInstance::Stop() {
  const auto soundLock = HoldSoundLock();
  std::shared_ptr<TSound> sound = sound_.lock();
  if (!sound) return;
  const std::shared_ptr<TSoundData>& data = sound->GetData();
  // Keeps this instance alive while it leaves the data's set.
  std::shared_ptr<TSoundInstance> self = shared_from_this();
  data->Instances().erase(self);
  if (stream_ && stream_->GetCurrentData() == data) stream_->Stop(false);
}

void TSoundInstance::Pause(bool paused) {
  const auto soundLock = HoldSoundLock();
  if (stream_) stream_->Pause(paused);
}

void TSoundInstance::SetCallBack(TSoundCallBack* callback) {
  if (callback_ == callback) return;
  std::shared_ptr<TSoundInstance> self = weak_from_this().lock();
  if (callback_ && self) callback_->RemoveInstance(self);
  callback_ = callback;
  if (callback_ && self) callback_->AddInstance(self);
}

void TSoundInstance::QueueNext(const std::shared_ptr<TSound>& next, TSoundCallBack* callback) {
  const auto soundLock = HoldSoundLock();
  if (!next) {
    // Only the callback link changes; the end of the playing sound is told to it. An
    // instance whose stream has ended keeps the link but will report nothing more.
    SetCallBack(callback);
    queuedSound_.reset();
    return;
  }
  if (!sound_.lock()) return;
  TSpoolerPtr spooler(new TMemSpooler(next->GetData()));
  if (!stream_ || !stream_->QueueNext(next->GetData(), std::move(spooler))) return;
  queuedSound_ = next;
  if (callback) SetCallBack(callback);
}

void TSoundInstance::StreamPlayedOut() {
  stream_ = nullptr;
  TSoundCallBack* callback = callback_;
  if (!callback) return;
  // The end is the last thing the instance has to tell.
  queuedSound_.reset();
  SetCallBack(nullptr);
  TSoundBackEnd* backEnd = GetSoundBackEnd();
  if (backEnd && backEnd->IsShuttingDown()) return;
  callback->SoundFinished(shared_from_this(), nullptr);
}

TSoundCallBack::~TSoundCallBack() {
  const auto soundLock = HoldSoundLock();
  std::vector<std::shared_ptr<TSoundInstance>> live;
  for (const auto& weak : instances_)
    if (auto instance = weak.lock()) live.push_back(instance);
  for (const auto& instance : live)
    if (instance->GetCallBack() == this) instance->QueueNext(nullptr, nullptr);
}
