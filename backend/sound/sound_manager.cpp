#include "backend/sound/sound_manager.h"

#include <algorithm>
#include <vector>

#include "backend/sound/sound_report.h"
#include "backend/sound/sound_stream.h"
#include "core/base/log.h"
#include "core/sound/sound_data.h"
#include "platform/api/os.h"

namespace {

constexpr const char* kModule = "soundmanager";
constexpr const char* kWithoutSound = "the game goes on without sound";

}  // namespace

TSoundManager::TSoundManager(bool runSoundThread) : runSoundThread_(runSoundThread) {
  platform::Service<TSoundBackEnd>::Install(this);
}

TSoundManager::~TSoundManager() {
  {
    std::lock_guard hold(lock_);
    stop_ = true;
  }
  if (thread_.joinable()) thread_.join();
  shuttingDown_ = true;
  {
    std::lock_guard hold(lock_);
    // Destroyed here, on the main thread, while the lock is held; the lists are moved out
    // first because a stream's destruction may reach back into the manager.
    std::list<std::shared_ptr<TSoundStream>> finished;
    finished.swap(finished_);
    finished.clear();
    std::list<std::shared_ptr<TSoundStream>> active;
    active.swap(active_);
    active.clear();
    primary_.reset();
    device_.reset();
  }
  platform::Service<TSoundBackEnd>::Uninstall(this);
}

bool TSoundManager::Start() {
  if (started_) return true;
  // The thread starts once, however often a failed start is retried.
  if (runSoundThread_ && !thread_.joinable()) thread_ = std::thread(&TSoundManager::RunSoundThread, this);
  {
    std::lock_guard hold(lock_);
    refillClock_.Stop();
    refillClock_.Start();
  }

  platform::AudioSystem* system = platform::audio();
  std::unique_ptr<platform::AudioDevice> device;
  const platform::AudioResult created = system ? system->CreateDevice(&device) : platform::kAudioNoDriver;
  if (platform::AudioFailed(created) || !device) {
    ReportSoundError(platform::AudioFailed(created) ? created : platform::kAudioFail, kModule, kWithoutSound);
    if (!soundOffLogged_) {
      soundOffLogged_ = true;
      DebugLog("No sound device: sound is off.");
    }
    return false;
  }
  if (platform::AudioFailed(
          SoundCheck(device->SetCooperativeLevel(mainWindow_, platform::kCooperativePriority), kModule, kWithoutSound)))
    return false;
  std::unique_ptr<platform::AudioBuffer> primary;
  if (platform::AudioFailed(SoundCheck(device->CreatePrimaryBuffer(&primary), kModule, kWithoutSound)) || !primary)
    return false;
  // The output format is a wish; the device may keep its own.
  primary->SetFormat(platform::MakePcmFormat(44100, 2, 16));

  std::lock_guard hold(lock_);
  device_ = std::move(device);
  primary_ = std::move(primary);
  started_ = true;
  return true;
}

std::shared_ptr<TSoundBackEndStream> TSoundManager::CreateStream(TSpoolerPtr spooler, bool loop, int group,
                                                                 const std::shared_ptr<TSoundData>& data) {
  return TSoundStream::Create(*this, std::move(spooler), loop, group, data);
}

void TSoundManager::AddStream(const std::shared_ptr<TSoundStream>& stream) {
  std::lock_guard hold(lock_);
  active_.push_back(stream);
}

std::list<std::shared_ptr<TSoundStream>>::iterator TSoundManager::FindActive(TSoundStream* stream) {
  return std::find_if(active_.begin(), active_.end(), [stream](const auto& s) { return s.get() == stream; });
}

void TSoundManager::RemoveStream(TSoundStream* stream) {
  std::lock_guard hold(lock_);
  // Keeps the stream alive until both lists are done with it.
  std::shared_ptr<TSoundStream> keep;
  if (auto at = FindActive(stream); at != active_.end()) {
    keep = *at;
    active_.erase(at);
  }
  auto finished = std::find_if(finished_.begin(), finished_.end(), [stream](const auto& s) { return s.get() == stream; });
  if (finished != finished_.end()) {
    if (!keep) keep = *finished;
    finished_.erase(finished);
  }
}

void TSoundManager::RetireStream(TSoundStream* stream) {
  auto at = FindActive(stream);
  if (at == active_.end()) return;
  finished_.splice(finished_.end(), active_, at);
}

size_t TSoundManager::ActiveCount() {
  std::lock_guard hold(lock_);
  return active_.size();
}

size_t TSoundManager::FinishedCount() {
  std::lock_guard hold(lock_);
  return finished_.size();
}

float TSoundManager::GetVolume(int group) {
  std::lock_guard hold(lock_);
  const auto found = groupVolumes_.find(group);
  return found == groupVolumes_.end() ? masterVolume_ : masterVolume_ * found->second;
}

float TSoundManager::GetMasterVolume() {
  std::lock_guard hold(lock_);
  return masterVolume_;
}

void TSoundManager::SetMasterVolume(float volume) {
  std::lock_guard hold(lock_);
  masterVolume_ = volume;
  ApplyVolumes();
}

void TSoundManager::SetGroupVolume(int group, float volume) {
  std::lock_guard hold(lock_);
  groupVolumes_[group] = volume;
  ApplyVolumes();
}

void TSoundManager::ApplyVolumes() {
  std::lock_guard hold(lock_);
  for (const auto& stream : active_) {
    const float v = GetVolume(stream->GetGroup());
    // Nudged first so that the device takes the final value as a change.
    stream->SetVolume(v < 0.5f ? v + 0.05f : v - 0.05f);
    stream->SetVolume(v);
  }
}

void TSoundManager::SetActive(bool active) {
  std::lock_guard hold(lock_);
  applicationActive_ = active;
  const std::vector<std::shared_ptr<TSoundStream>> streams(active_.begin(), active_.end());
  for (const auto& stream : streams) stream->FocusPause(!active);
  if (active) ApplyVolumes();
}

void TSoundManager::Feed() {
  std::lock_guard hold(lock_);
  std::list<std::shared_ptr<TSoundStream>> finished;
  finished.swap(finished_);
  for (const auto& stream : finished) stream->DeliverEndNotices();
  finished.clear();
  // Callbacks may start or stop sounds, so the walk goes over a copy.
  std::vector<std::shared_ptr<TSoundStream>> switched;
  for (const auto& stream : active_)
    if (stream->HasEndNotifyTarget()) switched.push_back(stream);
  for (const auto& stream : switched)
    if (std::shared_ptr<TSoundData> target = stream->GetEndNotifyTarget()) target->StreamEnded(*stream);
}

void TSoundManager::UpdateStreams(bool retire) {
  std::lock_guard hold(lock_);
  if (refillClock_.GetTime() <= kRefillIntervalMs) return;
  bool restart = true;
  while (restart) {
    restart = false;
    refillClock_.Stop();
    refillClock_.Start();
    for (auto at = active_.begin(); at != active_.end(); ++at) {
      std::shared_ptr<TSoundStream> stream = *at;
      if (stream->Refill(false)) continue;
      if (retire) {
        RetireStream(stream.get());
      } else {
        RemoveStream(stream.get());
      }
      restart = true;
      break;
    }
  }
}

void TSoundManager::RunSoundThread() {
  for (;;) {
    {
      std::lock_guard hold(lock_);
      if (stop_) return;
      UpdateStreams(true);
    }
    platform::os().SleepMs(kThreadSleepMs);
  }
}
