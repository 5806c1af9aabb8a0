#pragma once
// TSoundData: the sound of one Ogg Vorbis file as streams play it. Short effects loaded
// with preload are decoded completely into 16-bit PCM; everything else keeps an open
// decoder that reads either the compressed bytes held in memory (preload) or the file
// itself through the file layer. The data also keeps the instances playing it and is told
// when a stream switches away from it to a queued sound.

#include <cstdint>
#include <memory>
#include <set>

#include "core/base/str.h"

class TFile;
class TSound;
class TSoundBackEndStream;
class TSoundInstance;
struct OggVorbis_File;

// Told when a stream has finished playing some data and moved on.
class TStreamNotify {
 public:
  virtual ~TStreamNotify() = default;
  virtual void StreamEnded(TSoundBackEndStream& stream) = 0;
};

class TSoundData : public TStreamNotify {
 public:
  // Preloaded sounds up to this long are decoded completely.
  static constexpr double kMaxDecodedSeconds = 2.0;
  // Silence decoded past the end of a short sound.
  static constexpr double kDecodedPaddingSeconds = 0.1;

  TSoundData() = default;
  ~TSoundData() override;
  TSoundData(const TSoundData&) = delete;
  TSoundData& operator=(const TSoundData&) = delete;

  // Opens the decoder on `file` (taken: closed here or by the decoder) and decodes a short
  // preloaded sound. False, with the file closed, when it is no Ogg Vorbis sound.
  bool Load(TFile* file, bool preload);

  // A stream playing this data switched to queued data (TStreamNotify).
  void StreamEnded(TSoundBackEndStream& stream) override;

  // Format.
  int GetSampleRate() const { return sampleRate_; }
  int GetChannels() const { return channels_; }
  double GetDuration() const { return duration_; }

  // Decoded PCM (null while a decoder plays the sound instead).
  bool IsDecoded() const { return pcm_ != nullptr; }
  const uint8_t* GetPcm() const { return pcm_.get(); }
  int32_t GetPcmBufferSize() const { return pcmBufferSize_; }
  int32_t GetDecodedSize() const { return decodedSize_; }

  // The open decoder, for spoolers that read through it. Each read starts with a seek to
  // the reader's own sample position, since one decoder serves every instance.
  bool HasDecoder() const { return decoder_ != nullptr; }
  // Decodes 16-bit little-endian samples into `destination` from `samplePosition`
  // (updated) until `bytes` are produced or the sound ends; answers the bytes produced.
  uint32_t DecodeAt(int64_t* samplePosition, uint8_t* destination, uint32_t bytes);
  // The sample position of `seconds` into the sound.
  int64_t SampleAtTime(double seconds);

  // Bookkeeping of the sound and its instances.
  std::set<std::shared_ptr<TSoundInstance>>& Instances() { return instances_; }
  int GetGroup() const { return group_; }
  void SetGroup(int group) { group_ = group; }
  const str& GetFileName() const { return fileName_; }
  void SetFileName(const str& name) { fileName_ = name; }
  TSound* GetOwner() const { return owner_; }
  void SetOwner(TSound* owner) { owner_ = owner; }

 private:
  void DecodeCompletely();
  void CloseDecoder();

  std::set<std::shared_ptr<TSoundInstance>> instances_;
  int group_ = 0;
  std::unique_ptr<uint8_t[]> pcm_;
  int sampleRate_ = 0;
  int channels_ = 0;
  double duration_ = 0;
  int32_t pcmBufferSize_ = 0;
  int32_t decodedSize_ = 0;
  OggVorbis_File* decoder_ = nullptr;
  str fileName_;
  TSound* owner_ = nullptr;
};
