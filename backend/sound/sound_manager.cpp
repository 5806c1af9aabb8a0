#include "backend/sound/sound_manager.h"

#include <algorithm>
#include <vector>

#include "backend/sound/sound_report.h"
#include "backend/sound/sound_stream.h"
#include "core/sound/sound_data.h"
#include "platform/api/os.h"

namespace {

constexpr const char* kModule = "soundmanager";

}  // namespace

class TSoundManager::Guard {
 public:
  explicit Guard(TSoundManager& manager) : manager_(manager) { manager_.Lock(); }
  ~Guard() { manager_.Unlock(); }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  TSoundManager& manager_;
};

TSoundManager::TSoundManager(bool runSoundThread) : runSoundThread_(runSoundThread) {
  platform::Service<TSoundBackEnd>::Install(this);
}

TSoundManager::~TSoundManager() {
  {
    Guard guard(*this);
    stop_ = true;
  }
  if (thread_.joinable()) thread_.join();
  shuttingDown_ = true;
  {
    Guard guard(*this);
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
    Guard guard(*this);
    refillClock_.Stop();
    refillClock_.Start();
  }

  platform::AudioSystem* system = platform::audio();
  std::unique_ptr<platform::AudioDevice> device;
  const platform::AudioResult created = system ? system->CreateDevice(&device) : platform::kAudioNoDriver;
  if (platform::AudioFailed(created) || !device) {
    ReportSoundError(platform::AudioFailed(created) ? created : platform::kAudioFail, kModule, __LINE__);
    return false;
  }
  if (platform::AudioFailed(SOUND_CHECK(device->SetCooperativeLevel(mainWindow_, platform::kCooperativePriority), kModule)))
    return false;
  std::unique_ptr<platform::AudioBuffer> primary;
  if (platform::AudioFailed(SOUND_CHECK(device->CreatePrimaryBuffer(&primary), kModule)) || !primary) return false;
  // The output format is a wish; the device may keep its own.
  primary->SetFormat(platform::MakePcmFormat(44100, 2, 16));

  Guard guard(*this);
  device_ = std::move(device);
  primary_ = std::move(primary);
  started_ = true;
  return true;
}

void TSoundManager::Lock() {
  mutex_.lock();
  ++lockDepth_;
}

void TSoundManager::Unlock() {
  --lockDepth_;
  mutex_.unlock();
}

std::shared_ptr<TSoundBackEndStream> TSoundManager::CreateStream(TSpoolerPtr spooler, bool loop, int group,
                                                                 const std::shared_ptr<TSoundData>& data) {
  return TSoundStream::Create(*this, std::move(spooler), loop, group, data);
}

void TSoundManager::AddStream(const std::shared_ptr<TSoundStream>& stream) {
  Guard guard(*this);
  active_.push_back(stream);
}

std::list<std::shared_ptr<TSoundStream>>::iterator TSoundManager::FindActive(TSoundStream* stream) {
  return std::find_if(active_.begin(), active_.end(), [stream](const auto& s) { return s.get() == stream; });
}

void TSoundManager::RemoveStream(TSoundStream* stream) {
  Guard guard(*this);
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
  Guard guard(*this);
  return active_.size();
}

size_t TSoundManager::FinishedCount() {
  Guard guard(*this);
  return finished_.size();
}

float TSoundManager::GetVolume(int group) {
  Guard guard(*this);
  const auto found = groupVolumes_.find(group);
  return found == groupVolumes_.end() ? masterVolume_ : masterVolume_ * found->second;
}

float TSoundManager::GetMasterVolume() {
  Guard guard(*this);
  return masterVolume_;
}

void TSoundManager::SetMasterVolume(float volume) {
  Guard guard(*this);
  masterVolume_ = volume;
  ApplyVolumes();
}

void TSoundManager::SetGroupVolume(int group, float volume) {
  Guard guard(*this);
  groupVolumes_[group] = volume;
  ApplyVolumes();
}

void TSoundManager::ApplyVolumes() {
  Guard guard(*this);
  for (const auto& stream : active_) {
    const float v = GetVolume(stream->GetGroup());
    // Nudged first so that the device takes the final value as a change.
    stream->SetVolume(v < 0.5f ? v + 0.05f : v - 0.05f);
    stream->SetVolume(v);
  }
}

void TSoundManager::SetActive(bool active) {
  Guard guard(*this);
  applicationActive_ = active;
  const std::vector<std::shared_ptr<TSoundStream>> streams(active_.begin(), active_.end());
  for (const auto& stream : streams) stream->FocusPause(!active);
  if (active) ApplyVolumes();
}

void TSoundManager::Feed() {
  Guard guard(*this);
  std::list<std::shared_ptr<TSoundStream>> finished;
  finished.swap(finished_);
  finished.clear();
  // Callbacks may start or stop sounds, so the walk goes over a copy.
  std::vector<std::shared_ptr<TSoundStream>> switched;
  for (const auto& stream : active_)
    if (stream->HasEndNotifyTarget()) switched.push_back(stream);
  for (const auto& stream : switched)
    if (std::shared_ptr<TSoundData> target = stream->GetEndNotifyTarget()) target->StreamEnded(*stream);
}

void TSoundManager::UpdateStreams(bool retire) {
  Guard guard(*this);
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
      Guard guard(*this);
      if (stop_) return;
      UpdateStreams(true);
    }
    platform::os().SleepMs(kThreadSleepMs);
  }
}
