#pragma once
// What sound assets (sound.h) ask of the sound manager and the streams it plays. The
// sound manager (backend/sound) implements both interfaces and installs itself while it
// exists, so the engine's core plays sounds without knowing the device layer.

#include <memory>
#include <mutex>

#include "platform/api/service.h"

class TSoundData;
class TSoundInstance;
class TStreamSpooler;

// Releases a spooler through its own release operation (the memory spooler deletes
// itself there).
struct TSpoolerRelease {
  void operator()(TStreamSpooler* spooler) const;
};
using TSpoolerPtr = std::unique_ptr<TStreamSpooler, TSpoolerRelease>;

// One playing stream. Every operation takes the sound lock itself.
class TSoundBackEndStream {
 public:
  virtual ~TSoundBackEndStream() = default;

  // Creates the output buffer for 16-bit PCM of `rate` and `channels`, `seconds` long, and
  // fills its first half. False without a device: the stream is then timed by its clock.
  virtual bool CreateBuffer(int rate, int channels, int bitsPerSample, double seconds) = 0;
  // The buffer's length in seconds, 0 without a buffer.
  virtual float GetBufferLength() const = 0;
  // Starts playing: once through the buffer, or streaming with refills.
  virtual void Start(bool playOnce) = 0;
  // The game's pause and resume.
  virtual void Pause(bool paused) = 0;
  // Offers the data to follow the current one; a refused spooler is released.
  virtual bool QueueNext(const std::shared_ptr<TSoundData>& data, TSpoolerPtr spooler) = 0;
  // Stops; the stream then goes to the finished list (retire) or leaves the manager.
  virtual void Stop(bool retire) = 0;
  virtual void SetInstance(const std::shared_ptr<TSoundInstance>& instance) = 0;
  virtual std::shared_ptr<TSoundInstance> GetInstance() const = 0;
  // The data whose end the next feed reports; cleared once reported.
  virtual void ClearEndNotifyTarget() = 0;
  virtual std::shared_ptr<TSoundData> GetCurrentData() const = 0;
};

// The one sound lock, shared by the main thread and the sound thread: a recursive mutex
// that counts how deeply it is held. It is a standard lockable, so std::lock_guard and
// std::scoped_lock hold it for a scope. Recursive because operations that hold it call
// others that take it again (re-applying volumes inside activation, stopping a stream
// while all of a sound's instances stop).
class TSoundLock {
 public:
  TSoundLock() = default;
  TSoundLock(const TSoundLock&) = delete;
  TSoundLock& operator=(const TSoundLock&) = delete;

  void lock() {
    mutex_.lock();
    ++depth_;
  }
  bool try_lock() {
    if (!mutex_.try_lock()) return false;
    ++depth_;
    return true;
  }
  void unlock() {
    --depth_;
    mutex_.unlock();
  }
  // How many times the lock is held now; meaningful to its holder only.
  int Depth() const { return depth_; }

 private:
  std::recursive_mutex mutex_;
  int depth_ = 0;
};

class TSoundBackEnd {
 public:
  virtual ~TSoundBackEnd() = default;
  // The sound lock shared with the sound thread.
  virtual TSoundLock& GetSoundLock() = 0;
  // True while the manager is being destroyed: no sound callbacks then.
  virtual bool IsShuttingDown() const = 0;
  // A new stream, registered with the manager, playing from `spooler`.
  virtual std::shared_ptr<TSoundBackEndStream> CreateStream(TSpoolerPtr spooler, bool loop, int group,
                                                            const std::shared_ptr<TSoundData>& data) = 0;
};

// The back end installed in platform::Service<TSoundBackEnd> (the running sound manager),
// or null. The sound thread reads it too; the service's slot is atomic.
inline TSoundBackEnd* GetSoundBackEnd() { return platform::Service<TSoundBackEnd>::Get(); }

// Holds the installed back end's sound lock while the answer lives; holds nothing
// without a back end, so sounds work the same with no sound manager.
std::unique_lock<TSoundLock> HoldSoundLock();
