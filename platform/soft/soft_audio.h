// The software sound mixer behind platform/api/audio.h: buffers are byte rings in memory,
// and Mix sums every playing buffer into 44,100 Hz 16-bit stereo, advancing their play
// cursors by the frames it took. Who calls Mix decides the pace: the SDL audio callback
// (platform/sdl/sdl_audio.h) or a test stepping audio time (platform/headless/headless_audio.h).
//
// Locking: the mixer has one lock of its own, held only briefly by buffer calls and by
// Mix. What is written into a locked region is copied in at Unlock, so the output never
// reads half-written sound.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/api/audio.h"

namespace platform::soft {

enum class AudioFaultSite { CreateDevice, SetCooperativeLevel, CreatePrimaryBuffer, CreateBuffer, Lock, Count };

class SoftAudio : public AudioSystem {
 public:
  static constexpr uint32_t kOutputRate = 44100;
  static constexpr int kOutputChannels = 2;
  // How far the write cursor runs ahead of the play cursor while a buffer plays.
  static constexpr uint32_t kWriteLeadMs = 15;

  SoftAudio();
  ~SoftAudio() override;
  SoftAudio(const SoftAudio&) = delete;
  SoftAudio& operator=(const SoftAudio&) = delete;

  AudioResult CreateDevice(std::unique_ptr<AudioDevice>* out) override;

  // Mixes `frames` stereo frames of every playing buffer into `out` (interleaved), and
  // moves their play cursors on. Any thread.
  void Mix(int16_t* out, size_t frames);

  // The next `times` calls at `site` answer `code` instead of doing their work.
  void InjectFault(AudioFaultSite site, AudioResult code, int times = 1);
  // Every buffer becomes lost, as when the output is taken away; Restore brings each back
  // (its sound is gone).
  void LoseBuffers();
  // Secondary buffers alive now.
  size_t BufferCount();
  // Secondary buffers playing now.
  size_t PlayingCount();

  struct Shared;

 protected:
  // Opens the real output, after any injected fault; the default has none to open.
  virtual AudioResult OpenOutput() { return kAudioOk; }

 private:
  std::shared_ptr<Shared> shared_;
};

// State shared by the mixer and its buffers; a buffer may outlive the mixer object.
struct SoftAudio::Shared {
  class Buffer;
  std::mutex mutex;
  std::vector<Buffer*> buffers;
  std::array<std::deque<AudioResult>, static_cast<size_t>(AudioFaultSite::Count)> faults;

  // The queued fault of `site`, or kAudioOk. Takes the lock.
  AudioResult TakeFault(AudioFaultSite site);
};

}  // namespace platform::soft
