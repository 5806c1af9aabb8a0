#include "platform/soft/soft_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::soft {

using Shared = SoftAudio::Shared;

class Shared::Buffer : public AudioBuffer {
 public:
  Buffer(std::shared_ptr<Shared> shared, const PcmFormat& format, uint32_t bytes, bool primary)
      : shared_(std::move(shared)), format_(format), primary_(primary), data_(bytes, 0), staging_(bytes, 0) {
    if (!primary_) {
      std::lock_guard<std::mutex> lock(shared_->mutex);
      shared_->buffers.push_back(this);
    }
  }

  ~Buffer() override {
    if (primary_) return;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    auto& list = shared_->buffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }

  uint32_t Size() const override { return static_cast<uint32_t>(data_.size()); }

  AudioResult GetCurrentPosition(uint32_t* play, uint32_t* write) override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    const uint32_t size = Size();
    const uint32_t playByte = size == 0 ? 0 : static_cast<uint32_t>(position_) * format_.blockAlign % size;
    if (play) *play = playByte;
    if (write) *write = playing_ && size > 0 ? (playByte + WriteLead()) % size : playByte;
    return kAudioOk;
  }

  AudioResult Lock(uint32_t offset, uint32_t bytes, void** region, uint32_t* regionBytes) override {
    if (const AudioResult fault = shared_->TakeFault(AudioFaultSite::Lock); fault != kAudioOk) return fault;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (!region || !regionBytes || offset > Size() || bytes > Size() - offset) return kAudioInvalidArgument;
    if (lost_) return kAudioBufferLost;
    if (locked_) return kAudioAlreadyLocked;
    locked_ = true;
    std::memcpy(staging_.data() + offset, data_.data() + offset, bytes);
    *region = staging_.data() + offset;
    *regionBytes = bytes;
    return kAudioOk;
  }

  AudioResult Unlock(void* region, uint32_t bytes) override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    auto* at = static_cast<uint8_t*>(region);
    if (!locked_ || at < staging_.data() || at > staging_.data() + staging_.size() ||
        bytes > static_cast<size_t>(staging_.data() + staging_.size() - at))
      return kAudioInvalidArgument;
    const size_t offset = static_cast<size_t>(at - staging_.data());
    std::memcpy(data_.data() + offset, at, bytes);
    locked_ = false;
    return kAudioOk;
  }

  AudioResult Play(bool looping) override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (lost_) return kAudioBufferLost;
    playing_ = !primary_;
    looping_ = looping;
    return kAudioOk;
  }

  AudioResult Stop() override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    playing_ = false;
    return kAudioOk;
  }

  AudioResult GetStatus(uint32_t* status) override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (!status) return kAudioInvalidArgument;
    *status = (playing_ ? kBufferPlaying : 0) | (playing_ && looping_ ? kBufferLooping : 0) | (lost_ ? kBufferLost : 0);
    return kAudioOk;
  }

  AudioResult Restore() override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    lost_ = false;
    return kAudioOk;
  }

  AudioResult SetVolume(int32_t volume) override {
    if (volume < kVolumeSilent || volume > kVolumeFull) return kAudioInvalidArgument;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    volume_ = volume;
    gain_ = volume <= kVolumeSilent ? 0.0f : static_cast<float>(std::pow(10.0, volume / 2000.0));
    return kAudioOk;
  }

  AudioResult GetVolume(int32_t* volume) override {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (!volume) return kAudioInvalidArgument;
    *volume = volume_;
    return kAudioOk;
  }

  AudioResult SetFormat(const PcmFormat& format) override {
    if (!primary_) return kAudioInvalidArgument;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    format_ = format;
    return kAudioOk;
  }

  // Under the shared lock: adds this buffer's next `frames` output frames to `mix`.
  void MixInto(int32_t* mix, size_t frames) {
    if (!playing_ || lost_ || format_.blockAlign == 0 || format_.samplesPerSecond == 0) return;
    const size_t frameCount = data_.size() / format_.blockAlign;
    if (frameCount == 0) {
      playing_ = false;
      return;
    }
    const double step = static_cast<double>(format_.samplesPerSecond) / SoftAudio::kOutputRate;
    for (size_t i = 0; i < frames; ++i) {
      const size_t frame = static_cast<size_t>(position_);
      const uint8_t* at = data_.data() + frame * format_.blockAlign;
      const int32_t left = Sample(at, 0);
      const int32_t right = format_.channels > 1 ? Sample(at, 1) : left;
      mix[2 * i] += static_cast<int32_t>(left * gain_);
      mix[2 * i + 1] += static_cast<int32_t>(right * gain_);
      position_ += step;
      if (position_ >= static_cast<double>(frameCount)) {
        position_ -= static_cast<double>(frameCount);
        if (!looping_) {
          // A buffer played once stops at its end with its cursors back at the start.
          playing_ = false;
          position_ = 0;
          return;
        }
      }
    }
  }

  void MarkLost() { lost_ = true, playing_ = false; }
  bool IsPlaying() const { return playing_; }

 private:
  uint32_t WriteLead() const {
    const uint32_t frames = (format_.samplesPerSecond * SoftAudio::kWriteLeadMs + 999) / 1000;
    return std::min(frames * format_.blockAlign, Size() > format_.blockAlign ? Size() - format_.blockAlign : 0);
  }

  int32_t Sample(const uint8_t* frame, int channel) const {
    if (format_.bitsPerSample == 8) return (static_cast<int32_t>(frame[channel]) - 128) << 8;
    const uint8_t* at = frame + 2 * channel;
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
  }

  std::shared_ptr<Shared> shared_;
  PcmFormat format_;
  bool primary_;
  std::vector<uint8_t> data_;
  std::vector<uint8_t> staging_;
  double position_ = 0;  // in frames of the buffer's own rate
  bool playing_ = false;
  bool looping_ = false;
  bool lost_ = false;
  bool locked_ = false;
  int32_t volume_ = kVolumeFull;
  float gain_ = 1.0f;
};

AudioResult Shared::TakeFault(AudioFaultSite site) {
  std::lock_guard<std::mutex> lock(mutex);
  auto& queue = faults[static_cast<size_t>(site)];
  if (queue.empty()) return kAudioOk;
  const AudioResult code = queue.front();
  queue.pop_front();
  return code;
}

namespace {

class SoftDevice : public AudioDevice {
 public:
  explicit SoftDevice(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  AudioResult SetCooperativeLevel(uintptr_t, uint32_t) override {
    return shared_->TakeFault(AudioFaultSite::SetCooperativeLevel);
  }

  AudioResult CreatePrimaryBuffer(std::unique_ptr<AudioBuffer>* out) override {
    if (!out) return kAudioInvalidArgument;
    if (const AudioResult fault = shared_->TakeFault(AudioFaultSite::CreatePrimaryBuffer); fault != kAudioOk)
      return fault;
    *out = std::make_unique<Shared::Buffer>(shared_, MakePcmFormat(SoftAudio::kOutputRate, 2, 16), 0, true);
    return kAudioOk;
  }

  AudioResult CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t, std::unique_ptr<AudioBuffer>* out) override {
    if (!out) return kAudioInvalidArgument;
    if (const AudioResult fault = shared_->TakeFault(AudioFaultSite::CreateBuffer); fault != kAudioOk) return fault;
    const bool sampleSizeOk = format.bitsPerSample == 8 || format.bitsPerSample == 16;
    if (!sampleSizeOk || format.channels == 0 || format.samplesPerSecond == 0 ||
        format.blockAlign != format.channels * (format.bitsPerSample / 8) || bytes < format.blockAlign ||
        bytes > 0x0FFFFFFF)
      return kAudioInvalidArgument;
    *out = std::make_unique<Shared::Buffer>(shared_, format, bytes, false);
    return kAudioOk;
  }

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace

SoftAudio::SoftAudio() : shared_(std::make_shared<Shared>()) {}
SoftAudio::~SoftAudio() = default;

AudioResult SoftAudio::CreateDevice(std::unique_ptr<AudioDevice>* out) {
  if (!out) return kAudioInvalidArgument;
  if (const AudioResult fault = shared_->TakeFault(AudioFaultSite::CreateDevice); fault != kAudioOk) return fault;
  if (const AudioResult opened = OpenOutput(); opened != kAudioOk) return opened;
  *out = std::make_unique<SoftDevice>(shared_);
  return kAudioOk;
}

void SoftAudio::Mix(int16_t* out, size_t frames) {
  std::vector<int32_t> mix(frames * kOutputChannels, 0);
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    for (Shared::Buffer* buffer : shared_->buffers) buffer->MixInto(mix.data(), frames);
  }
  for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
}

void SoftAudio::InjectFault(AudioFaultSite site, AudioResult code, int times) {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  for (int i = 0; i < times; ++i) shared_->faults[static_cast<size_t>(site)].push_back(code);
}

void SoftAudio::LoseBuffers() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  for (Shared::Buffer* buffer : shared_->buffers) buffer->MarkLost();
}

size_t SoftAudio::BufferCount() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->buffers.size();
}

size_t SoftAudio::PlayingCount() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return static_cast<size_t>(std::count_if(shared_->buffers.begin(), shared_->buffers.end(),
                                           [](Shared::Buffer* b) { return b->IsPlaying(); }));
}

}  // namespace platform::soft
