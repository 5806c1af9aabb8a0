#include "core/sound/sound_data.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/sound/sound.h"
#include "core/sound/sound_back_end.h"
#include "core/sound/sound_instance.h"
#include "core/base/log.h"
#include "core/io/file.h"

namespace {

// Formats the output can play; anything outside is a broken file.
constexpr long kMaxSampleRate = 192000;
constexpr int kMaxChannels = 8;
// A decode that keeps answering holes has lost the stream.
constexpr int kMaxHolesPerRead = 16;

// The origin numbers of TFile::Seek for the C library's SEEK_SET, SEEK_CUR and SEEK_END.
int FileOrigin(int whence) {
  switch (whence) {
    case SEEK_SET: return 1;
    case SEEK_CUR: return 0;
    default: return 2;
  }
}

// The decoder reading the file through the file layer.
size_t FileSourceRead(void* out, size_t size, size_t count, void* source) {
  if (size == 0) return 0;
  return ::FileRead(static_cast<TFile*>(source), out, size * count) / size;
}
int FileSourceSeek(void* source, ogg_int64_t offset, int whence) {
  if (offset < INT32_MIN || offset > INT32_MAX) return -1;
  ::FileSeek(static_cast<TFile*>(source), static_cast<int32_t>(offset), FileOrigin(whence));
  return 0;
}
int FileSourceClose(void* source) {
  ::FileClose(static_cast<TFile*>(source));
  return 0;
}
long FileSourceTell(void* source) { return ::FileTell(static_cast<TFile*>(source)); }

// The decoder reading the file's bytes from memory; closing frees them.
struct MemoryBlock {
  std::vector<uint8_t> bytes;
  size_t position = 0;
};
size_t BlockRead(void* out, size_t size, size_t count, void* source) {
  auto* block = static_cast<MemoryBlock*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (block->bytes.size() - block->position) / size);
  if (items == 0) return 0;
  std::memcpy(out, block->bytes.data() + block->position, items * size);
  block->position += items * size;
  return items;
}
int BlockSeek(void* source, ogg_int64_t offset, int whence) {
  auto* block = static_cast<MemoryBlock*>(source);
  const int64_t base = whence == SEEK_SET ? 0
                       : whence == SEEK_CUR ? static_cast<int64_t>(block->position)
                                            : static_cast<int64_t>(block->bytes.size());
  const int64_t target = base + offset;
  if (target < 0 || target > static_cast<int64_t>(block->bytes.size())) return -1;
  block->position = static_cast<size_t>(target);
  return 0;
}
int BlockClose(void* source) {
  delete static_cast<MemoryBlock*>(source);
  return 0;
}
long BlockTell(void* source) { return static_cast<long>(static_cast<MemoryBlock*>(source)->position); }

const ov_callbacks kFileCallbacks = {FileSourceRead, FileSourceSeek, FileSourceClose, FileSourceTell};
const ov_callbacks kBlockCallbacks = {BlockRead, BlockSeek, BlockClose, BlockTell};

}  // namespace

TSoundData::~TSoundData() { CloseDecoder(); }

bool TSoundData::Load(TFile* file, bool preload) {
  if (!file) return false;
  CloseDecoder();
  auto* decoder = new OggVorbis_File;
  void* source = file;
  ov_callbacks callbacks = kFileCallbacks;
  if (preload) {
    auto* block = new MemoryBlock;
    ::FileSeek(file, 0, FileOrigin(SEEK_END));
    const int32_t length = ::FileTell(file);
    ::FileSeek(file, 0, FileOrigin(SEEK_SET));
    block->bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
    block->bytes.resize(::FileRead(file, block->bytes.data(), block->bytes.size()));
    ::FileClose(file);
    source = block;
    callbacks = kBlockCallbacks;
  }
  // On failure the decoder leaves its source open.
  if (ov_open_callbacks(source, decoder, nullptr, 0, callbacks) != 0) {
    DebugLog("OGG file could not be opened");
    callbacks.close_func(source);
    delete decoder;
    return false;
  }
  decoder_ = decoder;

  const vorbis_info* info = ov_info(decoder_, -1);
  const double duration = ov_time_total(decoder_, -1);
  if (!info || info->rate <= 0 || info->rate > kMaxSampleRate || info->channels <= 0 ||
      info->channels > kMaxChannels || !(duration >= 0) || !std::isfinite(duration)) {
    DebugLog("OGG file could not be opened");
    CloseDecoder();
    return false;
  }
  sampleRate_ = static_cast<int>(info->rate);
  channels_ = info->channels;
  duration_ = duration;

  if (preload && duration_ <= kMaxDecodedSeconds) DecodeCompletely();
  return true;
}

void TSoundData::DecodeCompletely() {
  pcmBufferSize_ = static_cast<int32_t>((duration_ + kDecodedPaddingSeconds) * sampleRate_ * channels_ * 2);
  pcm_ = std::make_unique<uint8_t[]>(static_cast<size_t>(pcmBufferSize_) + 4);  // zeroed
  decodedSize_ = 0;
  int bitstream = 0;
  while (decodedSize_ < pcmBufferSize_) {
    const long got = ov_read(decoder_, reinterpret_cast<char*>(pcm_.get()) + decodedSize_,
                             pcmBufferSize_ - decodedSize_, 0, 2, 1, &bitstream);
    if (got <= 0) break;
    decodedSize_ += static_cast<int32_t>(got);
  }
  CloseDecoder();
}

void TSoundData::CloseDecoder() {
  if (!decoder_) return;
  ov_clear(decoder_);
  delete decoder_;
  decoder_ = nullptr;
}

uint32_t TSoundData::DecodeAt(int64_t* samplePosition, uint8_t* destination, uint32_t bytes) {
  if (!decoder_) return 0;
  if (ov_pcm_seek(decoder_, *samplePosition) != 0) return 0;
  uint32_t produced = 0;
  int bitstream = 0;
  int holes = 0;
  while (produced < bytes) {
    const long got = ov_read(decoder_, reinterpret_cast<char*>(destination) + produced,
                             static_cast<int>(bytes - produced), 0, 2, 1, &bitstream);
    if (got == OV_HOLE && ++holes <= kMaxHolesPerRead) continue;
    if (got <= 0) break;
    produced += static_cast<uint32_t>(got);
  }
  *samplePosition = ov_pcm_tell(decoder_);
  if (*samplePosition < 0) *samplePosition = 0;
  return produced;
}

int64_t TSoundData::SampleAtTime(double seconds) {
  if (!decoder_) return 0;
  if (ov_time_seek(decoder_, seconds) != 0) return 0;
  const int64_t sample = ov_pcm_tell(decoder_);
  return sample < 0 ? 0 : sample;
}

void TSoundData::StreamEnded(TSoundBackEndStream& stream) {
  stream.ClearEndNotifyTarget();
  std::shared_ptr<TSoundInstance> instance = stream.GetInstance();
  if (!instance) return;
  std::shared_ptr<TSound> taken = instance->GetQueuedSound();
  instance->SetQueuedSound(nullptr);
  if (TSoundCallBack* callback = instance->GetCallBack()) {
    // The link is spent once told: a callback that wants to hear more queues again.
    instance->SetCallBack(nullptr);
    TSoundBackEnd* backEnd = GetSoundBackEnd();
    if (!backEnd || !backEnd->IsShuttingDown()) callback->SoundFinished(instance, taken);
  }
  if (!taken) instances_.erase(instance);
}
