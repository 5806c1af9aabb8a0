// Sound output: a device with one primary buffer that sets the output format and any
// number of secondary buffers, each a ring of PCM bytes that plays from a play cursor,
// once or looping, at its own volume. The engine writes a buffer ahead of its write
// cursor while it plays.
//
// Reached like every platform interface (see os.h), with one difference: no sound is a
// normal state, so `platform::audio()` answers null while nothing is installed in
// `platform::Service<AudioSystem>` and the engine then runs silently. The program installs
// the SDL-played software mixer (platform/sdl/sdl_audio.h), tests the headless one
// (platform/headless/headless_audio.h).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/api/service.h"

namespace platform {

using AudioResult = uint32_t;

constexpr AudioResult kAudioOk = 0;
constexpr AudioResult kAudioFail = 0x80004005;
constexpr AudioResult kAudioInvalidArgument = 0x80070057;
constexpr AudioResult kAudioOutOfMemory = 0x8007000E;
constexpr AudioResult kAudioOutOfVideoMemory = 0x8876017C;
constexpr AudioResult kAudioNoDriver = 0x88780078;      // no output device could be opened
constexpr AudioResult kAudioBufferLost = 0x88780096;    // the buffer's memory must be restored
constexpr AudioResult kAudioAlreadyLocked = 0x8878000A;

inline bool AudioFailed(AudioResult r) { return (r & 0x80000000u) != 0; }
// What the code means, in words a person reads in the log, e.g. "no sound device could be
// opened".
const char* AudioResultMeaning(AudioResult r);

// Linear PCM, signed 16 bits or unsigned 8 bits per sample, channels interleaved.
struct PcmFormat {
  uint16_t channels = 2;
  uint32_t samplesPerSecond = 44100;
  uint16_t bitsPerSample = 16;
  uint16_t blockAlign = 4;         // bytes per frame: channels x bits / 8
  uint32_t averageBytesPerSecond = 176400;
};

// Flags of a secondary buffer (stored; the mixer gives every buffer these abilities).
constexpr uint32_t kBufferControlVolume = 0x80;
constexpr uint32_t kBufferPositionNotify = 0x100;
constexpr uint32_t kBufferPrecisePosition = 0x10000;
constexpr uint32_t kBufferGlobalFocus = 0x8000;

// Status bits.
constexpr uint32_t kBufferPlaying = 0x1;
constexpr uint32_t kBufferLost = 0x2;
constexpr uint32_t kBufferLooping = 0x4;

// Volumes are attenuations in hundredths of a decibel.
constexpr int32_t kVolumeSilent = -10000;
constexpr int32_t kVolumeFull = 0;

// Cooperation with other programs: the priority level lets us set the output format.
constexpr uint32_t kCooperativePriority = 2;

class AudioBuffer {
 public:
  virtual ~AudioBuffer() = default;

  virtual uint32_t Size() const = 0;
  // The play cursor (the next byte the output takes) and the write cursor (the first byte
  // that may be written safely, a little ahead of the play cursor while playing, equal to
  // it while stopped). A buffer that played to its end without looping stops there with
  // both cursors back at 0.
  virtual AudioResult GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
  // One region of `bytes` at `offset`; the region must lie inside the buffer. What is
  // written there takes effect at Unlock.
  virtual AudioResult Lock(uint32_t offset, uint32_t bytes, void** region, uint32_t* regionBytes) = 0;
  virtual AudioResult Unlock(void* region, uint32_t bytes) = 0;
  // Plays from the play cursor.
  virtual AudioResult Play(bool looping) = 0;
  virtual AudioResult Stop() = 0;
  virtual AudioResult GetStatus(uint32_t* status) = 0;
  virtual AudioResult Restore() = 0;
  virtual AudioResult SetVolume(int32_t hundredthsOfDecibel) = 0;
  virtual AudioResult GetVolume(int32_t* hundredthsOfDecibel) = 0;
  // The primary buffer only: the output format.
  virtual AudioResult SetFormat(const PcmFormat& format) = 0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // `window` is the window system's handle of the program's main window.
  virtual AudioResult SetCooperativeLevel(uintptr_t window, uint32_t level) = 0;
  virtual AudioResult CreatePrimaryBuffer(std::unique_ptr<AudioBuffer>* out) = 0;
  virtual AudioResult CreateBuffer(const PcmFormat& format, uint32_t bytes, uint32_t flags,
                                   std::unique_ptr<AudioBuffer>* out) = 0;
};

class AudioSystem {
 public:
  virtual ~AudioSystem() = default;
  // Opens the default output. Main thread only.
  virtual AudioResult CreateDevice(std::unique_ptr<AudioDevice>* out) = 0;
};

// The installed implementation, or null: no sound.
inline AudioSystem* audio() { return Service<AudioSystem>::Get(); }

// The format of `channels` x `bitsPerSample` at `rate`, with its derived fields.
PcmFormat MakePcmFormat(uint32_t rate, uint16_t channels, uint16_t bitsPerSample);

}  // namespace platform
