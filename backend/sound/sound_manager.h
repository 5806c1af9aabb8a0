#pragma once
// TSoundManager: the sound device, the playing streams, the master and group volumes and
// the sound thread. The thread wakes every 50 ms and, at most every 500 ms, refills the
// buffers of the playing streams; the main thread's idle turn (Feed) destroys the streams
// that ended, telling the callbacks of instances whose last sound played to its end, and
// tells sound data that a stream moved on to a queued sound.
//
// One recursive lock guards the stream lists, the volumes and every stream operation; the
// thread holds it for a whole refill pass. Streams are destroyed on the main thread only.
//
// Without a device (none installed, or it fails to open) the manager still exists and
// streams time their playing by their clocks, so sounds end on time in silence.

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "core/sound/sound_back_end.h"
#include "core/sound/sound_manager_interface.h"
#include "core/base/clock.h"
#include "platform/api/audio.h"

class TSoundStream;

class TSoundManager : public TSoundBackEnd, public TSoundManagerInterface {
 public:
  static constexpr int kThreadSleepMs = 50;
  static constexpr int kRefillIntervalMs = 500;

  // Installs itself as the sound back end (the newest manager is the one sounds play on).
  // Without the thread, refill passes run only
  // when UpdateStreams is called (tests step them).
  explicit TSoundManager(bool runSoundThread = true);
  // Stops the thread, then releases every stream without sound callbacks.
  ~TSoundManager() override;
  TSoundManager(const TSoundManager&) = delete;
  TSoundManager& operator=(const TSoundManager&) = delete;

  // The window the device cooperates with (the main window); set before Start.
  void SetMainWindow(uintptr_t window) { mainWindow_ = window; }
  // Starts the sound thread (once) and sets up the device; false without a device.
  bool Start() override;
  bool IsStarted() const override { return started_; }
  platform::AudioDevice* GetDevice() const { return device_.get(); }

  // The sound lock (TSoundBackEnd).
  TSoundLock& GetSoundLock() override { return lock_; }
  int GetLockDepth() const { return lock_.Depth(); }
  bool IsShuttingDown() const override { return shuttingDown_; }

  // Streams.
  std::shared_ptr<TSoundBackEndStream> CreateStream(TSpoolerPtr spooler, bool loop, int group,
                                                    const std::shared_ptr<TSoundData>& data) override;
  void AddStream(const std::shared_ptr<TSoundStream>& stream);
  // Out of both lists.
  void RemoveStream(TSoundStream* stream);
  // From the active list to the end of the finished list; the caller holds the lock.
  void RetireStream(TSoundStream* stream);
  size_t ActiveCount();
  size_t FinishedCount();

  // Volumes, 0 to 1: a stream plays at the master volume times its group's.
  float GetVolume(int group) override;
  float GetMasterVolume() override;
  void SetMasterVolume(float volume) override;
  void SetGroupVolume(int group, float volume) override;

  // The application's activation: streams pause by focus and resume.
  void SetActive(bool active) override;
  bool IsApplicationActive() const { return applicationActive_; }

  // Main thread, every idle turn.
  void Feed() override;
  // One refill pass (the sound thread's; retire: ended streams go to the finished list).
  void UpdateStreams(bool retire);

 private:
  void ApplyVolumes();
  void RunSoundThread();
  std::list<std::shared_ptr<TSoundStream>>::iterator FindActive(TSoundStream* stream);

  bool runSoundThread_;
  uintptr_t mainWindow_ = 0;
  TClock refillClock_;
  bool started_ = false;
  bool soundOffLogged_ = false;  // the missing device is told once
  std::atomic<bool> shuttingDown_{false};
  bool applicationActive_ = true;

  std::unique_ptr<platform::AudioDevice> device_;
  std::unique_ptr<platform::AudioBuffer> primary_;
  // Both lists are in order of arrival; ended streams wait in the finished list for the
  // main thread's feed.
  std::list<std::shared_ptr<TSoundStream>> active_;
  std::list<std::shared_ptr<TSoundStream>> finished_;
  float masterVolume_ = 1.0f;
  std::map<int, float> groupVolumes_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  TSoundLock lock_;
};
