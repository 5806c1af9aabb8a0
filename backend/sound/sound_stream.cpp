#include "backend/sound/sound_stream.h"

#include <algorithm>
#include <cmath>

#include "backend/sound/sound_manager.h"
#include "backend/sound/sound_report.h"
#include "core/sound/sound_data.h"
#include "core/sound/sound_instance.h"
#include "core/sound/sound_spooler.h"

namespace {

constexpr const char* kModule = "soundstream";
constexpr uint32_t kMaxBufferSize = 0x0FFFFFFF;

}  // namespace

std::shared_ptr<TSoundStream> TSoundStream::Create(TSoundManager& manager, TSpoolerPtr spooler, bool loop, int group,
                                                   const std::shared_ptr<TSoundData>& data) {
  std::shared_ptr<TSoundStream> stream(new TSoundStream(manager, std::move(spooler), loop, group, data));
  manager.AddStream(stream);
  return stream;
}

TSoundStream::TSoundStream(TSoundManager& manager, TSpoolerPtr spooler, bool loop, int group,
                           const std::shared_ptr<TSoundData>& data)
    : manager_(manager), spooler_(std::move(spooler)), currentData_(data), group_(group), loop_(loop) {}

TSoundStream::~TSoundStream() {
  std::lock_guard hold(manager_.GetSoundLock());
  spooler_.reset();
  if (std::shared_ptr<TSoundData> target = endNotifyTarget_.lock()) target->StreamEnded(*this);
  currentData_.reset();
  queuedData_.reset();
  queuedSpooler_.reset();
  if (std::shared_ptr<TSoundInstance> instance = instance_.lock())
    if (instance->GetStream() == this) instance->SetStream(nullptr);
  if (buffer_) {
    SoundCheck(buffer_->Stop(), kModule);
    buffer_.reset();
  }
}

uint32_t TSoundStream::BufferSizeFor(uint32_t bytesPerSecond, double seconds) {
  const double rounded = std::floor(bytesPerSecond * seconds + 0.5);
  if (!(rounded > 0)) return 4;
  if (rounded >= kMaxBufferSize) return kMaxBufferSize;
  const uint32_t size = (static_cast<uint32_t>(rounded) + 7u) & ~7u;
  return std::min(size, kMaxBufferSize);
}

TSoundStream::Half TSoundStream::ChooseHalf(uint32_t playCursor, uint32_t writeCursor, uint32_t halfOffset) {
  if (writeCursor < halfOffset) return kSecondHalf;
  if (playCursor <= halfOffset) return kNoHalf;
  return kFirstHalf;
}

int32_t TSoundStream::Attenuation(float volume) {
  const float v = std::clamp(volume, 0.0f, 1.0f);
  if (v <= 0.0f) return platform::kVolumeSilent;
  return static_cast<int32_t>(-(1.0f - v) * 5000.0f);
}

bool TSoundStream::CreateBuffer(int rate, int channels, int bitsPerSample, double seconds) {
  std::lock_guard hold(manager_.GetSoundLock());
  platform::AudioDevice* device = manager_.GetDevice();
  if (!device || rate <= 0 || channels <= 0 || bitsPerSample <= 0) return false;

  const platform::PcmFormat format = platform::MakePcmFormat(
      static_cast<uint32_t>(rate), static_cast<uint16_t>(channels), static_cast<uint16_t>(bitsPerSample));
  const uint32_t size = BufferSizeFor(format.averageBytesPerSecond, seconds);
  const uint32_t flags = platform::kBufferControlVolume | platform::kBufferPositionNotify |
                         platform::kBufferPrecisePosition | platform::kBufferGlobalFocus;
  std::unique_ptr<platform::AudioBuffer> buffer;
  if (platform::AudioFailed(SoundCheck(device->CreateBuffer(format, size, flags, &buffer), kModule,
                                       "this sound plays silently")) || !buffer)
    return false;

  // Refills are paced by the manager's passes, so no position notifications are needed.
  buffer_ = std::move(buffer);
  bufferSize_ = size;
  bufferLength_ = static_cast<float>(static_cast<double>(size) / format.averageBytesPerSecond);
  halfOffset_ = size / 2;
  remainingBytes_ = static_cast<int32_t>(size);
  dataFinished_ = false;
  registered_ = true;
  Refill(true);
  return true;
}

void TSoundStream::Start(bool playOnce) {
  std::lock_guard hold(manager_.GetSoundLock());
  if (playOnce) playOnce_ = true;
  if (buffer_) {
    SetVolume(manager_.GetVolume(group_));
    if (manager_.IsApplicationActive()) {
      SoundCheck(buffer_->Play(!playOnce_), kModule);
    } else {
      // The next activation starts it.
      pausedByUser_ = true;
      pausedByFocus_ = true;
    }
  }
  clock_.Stop();
  clock_.Start();
}

void TSoundStream::SetVolume(float volume) {
  std::lock_guard hold(manager_.GetSoundLock());
  if (!buffer_) return;
  uint32_t status = 0;
  SoundCheck(buffer_->GetStatus(&status), kModule);
  if (status & platform::kBufferLost) SoundCheck(buffer_->Restore(), kModule);
  SoundCheck(buffer_->SetVolume(Attenuation(volume)), kModule);
}

void TSoundStream::Pause(bool paused) {
  std::lock_guard hold(manager_.GetSoundLock());
  if (buffer_) {
    if (!paused) {
      pausedByUser_ = false;
      Start(playOnce_);
    } else {
      pausedByUser_ = true;
      SoundCheck(buffer_->Stop(), kModule);
      pausedByFocus_ = false;
    }
  }
  if (paused) {
    clock_.Pause();
  } else {
    clock_.Start();
  }
}

void TSoundStream::FocusPause(bool pause) {
  std::lock_guard hold(manager_.GetSoundLock());
  if (pause) {
    if (pausedByUser_) return;
    Pause(true);
    pausedByFocus_ = true;
  } else if (pausedByFocus_) {
    Pause(false);
    pausedByFocus_ = false;
  }
}

bool TSoundStream::Refill(bool firstFill) {
  std::lock_guard hold(manager_.GetSoundLock());
  const bool goesOn = buffer_ ? RefillBuffer(firstFill) : RefillWithoutDevice();
  if (!goesOn) playedOut_ = true;
  return goesOn;
}

bool TSoundStream::RefillBuffer(bool firstFill) {
  uint32_t play = 0;
  uint32_t write = 0;
  SoundCheck(buffer_->GetCurrentPosition(&play, &write), kModule);

  const Half half = firstFill ? kFirstHalf : ChooseHalf(play, write, halfOffset_);
  if (half == kNoHalf) return true;
  if (half == lastFilledHalf_) {
    // A paused buffer stands still with its cursors together; it has not ended.
    const bool paused = pausedByUser_ || pausedByFocus_;
    return !(playOnce_ && !paused && play == write);
  }
  lastFilledHalf_ = half;

  if (dataFinished_) {
    remainingBytes_ -= static_cast<int32_t>(halfOffset_);
    if (remainingBytes_ <= 0 && !queuedSpooler_) {
      SoundCheck(buffer_->Stop(), kModule);
      spooler_.reset();
      return false;
    }
  }

  void* region = nullptr;
  uint32_t regionBytes = 0;
  const uint32_t offset = half == kFirstHalf ? 0 : halfOffset_;
  if (platform::AudioFailed(SoundCheck(buffer_->Lock(offset, halfOffset_, &region, &regionBytes), kModule,
                                       "this sound stops"))) {
    // The stream ends; the buffer must not go on looping what it holds until it is released.
    buffer_->Stop();
    return false;
  }

  auto* bytes = static_cast<uint8_t*>(region);
  uint32_t read = 0;
  dataFinished_ = spooler_ ? !spooler_->Read(regionBytes, bytes, &read, loop_) : true;
  if (!spooler_) std::fill(bytes, bytes + regionBytes, uint8_t{0});
  if (dataFinished_ && queuedSpooler_) {
    SwitchToQueued();
    if (read < regionBytes) {
      spooler_->Rewind();
      uint32_t more = 0;
      dataFinished_ = !spooler_->Read(regionBytes - read, bytes + read, &more, loop_);
    }
  }
  SoundCheck(buffer_->Unlock(region, regionBytes), kModule);
  return true;
}

bool TSoundStream::RefillWithoutDevice() {
  // A looping sound repeats until it is stopped, with or without a device.
  if (!spooler_ || loop_) return true;
  if (spooler_->Length() >= clock_.GetTime() / 1000.0) return true;
  if (!queuedSpooler_) return false;
  SwitchToQueued();
  clock_.Stop();
  clock_.Start();
  return true;
}

void TSoundStream::DeliverEndNotices() {
  std::lock_guard hold(manager_.GetSoundLock());
  if (std::shared_ptr<TSoundData> target = endNotifyTarget_.lock()) target->StreamEnded(*this);
  if (!playedOut_) return;
  playedOut_ = false;
  std::shared_ptr<TSoundInstance> instance = instance_.lock();
  if (instance && instance->GetStream() == this) instance->StreamPlayedOut();
}

void TSoundStream::SwitchToQueued() {
  spooler_ = std::move(queuedSpooler_);
  dataFinished_ = false;
  // The new data gets the whole play-out of its own: a short sound read to its end in this
  // very refill still plays, and still takes a sound to follow until it has played.
  remainingBytes_ = static_cast<int32_t>(bufferSize_);
  endNotifyTarget_ = currentData_;
  if (std::shared_ptr<TSoundInstance> instance = instance_.lock()) {
    instance->SetSound(instance->GetQueuedSound());
    instance->SetQueuedSound(nullptr);
    instance->SetStream(this);
  }
  currentData_ = std::move(queuedData_);
  queuedData_.reset();
}

bool TSoundStream::QueueNext(const std::shared_ptr<TSoundData>& data, TSpoolerPtr spooler) {
  std::lock_guard hold(manager_.GetSoundLock());
  if (registered_ && dataFinished_ && remainingBytes_ <= 0) return false;  // the spooler is released here
  queuedData_ = data;
  queuedSpooler_ = std::move(spooler);
  // A buffer played once would cut the following sound off at its end: it loops from now
  // on and is refilled like any stream.
  if (playOnce_ && buffer_) {
    playOnce_ = false;
    if (!pausedByUser_ && !pausedByFocus_) SoundCheck(buffer_->Play(true), kModule);
  }
  return true;
}

void TSoundStream::Stop(bool retire) {
  std::lock_guard hold(manager_.GetSoundLock());
  if (stopped_) return;
  stopped_ = true;
  // Leaving the manager may drop the last reference to this stream.
  std::shared_ptr<TSoundStream> self = shared_from_this();
  if (buffer_) SoundCheck(buffer_->Stop(), kModule);
  queuedSpooler_.reset();
  queuedData_.reset();
  if (retire) {
    manager_.RetireStream(this);
  } else {
    manager_.RemoveStream(this);
  }
}

void TSoundStream::SetInstance(const std::shared_ptr<TSoundInstance>& instance) {
  std::lock_guard hold(manager_.GetSoundLock());
  instance_ = instance;
}

void TSoundStream::ClearEndNotifyTarget() {
  std::lock_guard hold(manager_.GetSoundLock());
  endNotifyTarget_.reset();
}
