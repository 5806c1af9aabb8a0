#pragma once
// TSoundStream: plays one sound instance through a device buffer holding 2 seconds of
// 16-bit PCM, refilled half a buffer at a time from a spooler while the buffer loops.
// A short one-shot sound that fits the buffer is written once and played without looping
// (play once). When the spooler's data ends, the stream plays out the buffer and ends, or
// carries on seamlessly with a queued spooler. Without a device the stream only times its
// playing with a clock, so that whatever waits for the sound to end still sees it end.
//
// Streams belong to the sound manager: created on the main thread, refilled by the sound
// thread, destroyed on the main thread. Every public operation takes the sound lock.

#include <cstdint>
#include <memory>

#include "core/sound/sound_back_end.h"
#include "core/base/clock.h"
#include "platform/api/audio.h"

class TSoundManager;

class TSoundStream : public TSoundBackEndStream, public std::enable_shared_from_this<TSoundStream> {
 public:
  // Which half of the buffer a refill writes.
  enum Half { kNoHalf = 0, kFirstHalf = 1, kSecondHalf = 2 };

  // Registers the new stream with the manager's active list.
  static std::shared_ptr<TSoundStream> Create(TSoundManager& manager, TSpoolerPtr spooler, bool loop, int group,
                                              const std::shared_ptr<TSoundData>& data);
  ~TSoundStream() override;
  TSoundStream(const TSoundStream&) = delete;
  TSoundStream& operator=(const TSoundStream&) = delete;

  // The buffer size for `bytesPerSecond` x `seconds`: rounded, then up to a multiple of 8;
  // 0 becomes 4; at most 0x0FFFFFFF.
  static uint32_t BufferSizeFor(uint32_t bytesPerSecond, double seconds);
  // The half a refill (not the first) writes for these cursors, or kNoHalf while the
  // play cursor has not yet left the first half.
  static Half ChooseHalf(uint32_t playCursor, uint32_t writeCursor, uint32_t halfOffset);
  // Hundredths of a decibel for a volume of 0 to 1.
  static int32_t Attenuation(float volume);

  // TSoundBackEndStream.
  bool CreateBuffer(int rate, int channels, int bitsPerSample, double seconds) override;
  float GetBufferLength() const override { return bufferLength_; }
  void Start(bool playOnce) override;
  void Pause(bool paused) override;
  bool QueueNext(const std::shared_ptr<TSoundData>& data, TSpoolerPtr spooler) override;
  void Stop(bool retire) override;
  void SetInstance(const std::shared_ptr<TSoundInstance>& instance) override;
  std::shared_ptr<TSoundInstance> GetInstance() const override { return instance_.lock(); }
  void ClearEndNotifyTarget() override;
  std::shared_ptr<TSoundData> GetCurrentData() const override { return currentData_; }

  void SetVolume(float volume);
  // The application lost (true) or regained (false) the focus.
  void FocusPause(bool pause);
  // One refill; false once the stream has ended.
  bool Refill(bool firstFill);
  // On the main thread, before a finished stream is let go: a switch not yet told, then,
  // when the stream ended by itself, the end of its last sound to the instance's callback.
  void DeliverEndNotices();

  // State, for the manager and for tests.
  std::shared_ptr<TSoundData> GetEndNotifyTarget() const { return endNotifyTarget_.lock(); }
  bool HasEndNotifyTarget() const { return !endNotifyTarget_.expired(); }
  int GetGroup() const { return group_; }
  bool HasBuffer() const { return buffer_ != nullptr; }
  platform::AudioBuffer* GetBuffer() const { return buffer_.get(); }
  uint32_t GetBufferSize() const { return bufferSize_; }
  bool IsPlayOnce() const { return playOnce_; }
  bool IsDataFinished() const { return dataFinished_; }
  int32_t GetRemainingBytes() const { return remainingBytes_; }
  bool IsPausedByUser() const { return pausedByUser_; }
  bool IsPausedByFocus() const { return pausedByFocus_; }
  bool IsStopped() const { return stopped_; }
  int GetLastFilledHalf() const { return lastFilledHalf_; }
  int32_t GetPlayingTimeMs() const { return clock_.GetTime(); }

 private:
  TSoundStream(TSoundManager& manager, TSpoolerPtr spooler, bool loop, int group,
               const std::shared_ptr<TSoundData>& data);
  bool RefillBuffer(bool firstFill);
  bool RefillWithoutDevice();
  void SwitchToQueued();

  TSoundManager& manager_;
  TSpoolerPtr spooler_;
  TSpoolerPtr queuedSpooler_;
  std::shared_ptr<TSoundData> currentData_;
  std::shared_ptr<TSoundData> queuedData_;
  std::weak_ptr<TSoundData> endNotifyTarget_;
  std::unique_ptr<platform::AudioBuffer> buffer_;
  uint32_t halfOffset_ = 0;
  std::weak_ptr<TSoundInstance> instance_;
  bool dataFinished_ = true;
  bool playOnce_ = false;
  uint32_t bufferSize_ = 0;
  float bufferLength_ = 0;
  int32_t remainingBytes_ = 0;
  int group_;
  bool loop_;
  bool pausedByFocus_ = false;
  bool pausedByUser_ = false;
  bool stopped_ = false;
  bool playedOut_ = false;  // a refill found it ended (it was not stopped)
  bool registered_ = false;
  TClock clock_;
  int lastFilledHalf_ = kNoHalf;
};
