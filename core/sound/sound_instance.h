#pragma once
// TSoundInstance: one audible occurrence of a sound, played by its own stream, with an
// optional sound queued to follow it without a gap. TSoundCallBack: a game object (the
// music playlist) told when a queued sound takes over, and when the instance's last sound
// has played to its end.

#include <memory>
#include <set>

class TSound;
class TSoundBackEndStream;
class TSoundCallBack;

class TSoundInstance : public std::enable_shared_from_this<TSoundInstance> {
 public:
  TSoundInstance() = default;
  virtual ~TSoundInstance() = default;
  TSoundInstance(const TSoundInstance&) = delete;
  TSoundInstance& operator=(const TSoundInstance&) = delete;

  // Stops the instance (when its sound still exists).
  void Stop();
  void Pause(bool paused);
  // Queues `next` to follow, telling `callback` when it takes over; with no next sound,
  // only the callback link is set (or, without a callback, cleared), to hear of the end.
  void QueueNext(const std::shared_ptr<TSound>& next, TSoundCallBack* callback);
  // The stream played the instance's last sound to its end and is going away (main
  // thread): the instance lets go of it, and its callback hears of the end, once.
  void StreamPlayedOut();

  // Links kept with the stream; the stream and the sound data change them under the lock.
  TSoundBackEndStream* GetStream() const { return stream_; }
  void SetStream(TSoundBackEndStream* stream) { stream_ = stream; }
  std::shared_ptr<TSound> GetSound() const { return sound_.lock(); }
  void SetSound(const std::shared_ptr<TSound>& sound) { sound_ = sound; }
  std::shared_ptr<TSound> GetQueuedSound() const { return queuedSound_.lock(); }
  void SetQueuedSound(const std::shared_ptr<TSound>& sound) { queuedSound_ = sound; }
  TSoundCallBack* GetCallBack() const { return callback_; }
  // Moves the instance to `callback`'s set (out of any earlier one's).
  void SetCallBack(TSoundCallBack* callback);

 private:
  TSoundBackEndStream* stream_ = nullptr;  // owned by the sound manager
  std::weak_ptr<TSound> sound_;
  std::weak_ptr<TSound> queuedSound_;
  TSoundCallBack* callback_ = nullptr;
};

class TSoundCallBack {
 public:
  TSoundCallBack() = default;
  // Clears the queued link of every instance still reporting here.
  virtual ~TSoundCallBack();
  TSoundCallBack(const TSoundCallBack&) = delete;
  TSoundCallBack& operator=(const TSoundCallBack&) = delete;

  // `instance` moved on to its queued sound, or played its last sound to the end (main
  // thread). `sound` is a queued sound that never began; normally empty.
  virtual void SoundFinished(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& sound) = 0;

  void AddInstance(const std::shared_ptr<TSoundInstance>& instance) { instances_.insert(instance); }
  void RemoveInstance(const std::shared_ptr<TSoundInstance>& instance) { instances_.erase(instance); }
  size_t InstanceCount() const { return instances_.size(); }

 private:
  std::set<std::weak_ptr<TSoundInstance>, std::owner_less<std::weak_ptr<TSoundInstance>>> instances_;
};
