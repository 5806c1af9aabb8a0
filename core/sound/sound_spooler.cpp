#include "core/sound/sound_spooler.h"

#include <algorithm>
#include <cstring>

#include "core/sound/sound_data.h"

uint32_t TMemSpooler::ReadOnce(uint32_t bytes, uint8_t* destination, bool* ended) {
  if (data_->IsDecoded()) {
    const int64_t available = std::max<int64_t>(0, data_->GetDecodedSize() - position_);
    const uint32_t count = static_cast<uint32_t>(std::min<int64_t>(bytes, available));
    std::memcpy(destination, data_->GetPcm() + position_, count);
    position_ += count;
    *ended = position_ >= data_->GetDecodedSize();
    return count;
  }
  const uint32_t count = data_->DecodeAt(&position_, destination, bytes);
  *ended = count < bytes;
  return count;
}

bool TMemSpooler::Read(uint32_t bytes, uint8_t* destination, uint32_t* bytesRead, bool loop) {
  std::memset(destination, 0, bytes);
  bool ended = false;
  uint32_t total = ReadOnce(bytes, destination, &ended);
  // A looping source wraps as often as the request needs; a pass that yields nothing
  // means there is no sound to repeat.
  while (ended && loop) {
    Rewind();
    const uint32_t more = total < bytes ? ReadOnce(bytes - total, destination + total, &ended) : 0;
    total += more;
    if (total >= bytes || more == 0) break;
  }
  if (bytesRead) *bytesRead = total;
  return loop || !ended;
}

void TMemSpooler::Seek(double seconds) {
  if (data_->IsDecoded()) {
    const int64_t frame = static_cast<int64_t>(seconds * data_->GetSampleRate());
    position_ = std::clamp<int64_t>(frame * data_->GetChannels() * 2, 0, data_->GetDecodedSize());
  } else {
    position_ = data_->SampleAtTime(seconds);
  }
}

double TMemSpooler::Length() { return data_->GetDuration(); }
