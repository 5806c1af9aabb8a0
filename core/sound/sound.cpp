#include "core/sound/sound.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/sound/sound_back_end.h"
#include "core/sound/sound_data.h"
#include "core/sound/sound_instance.h"
#include "core/sound/sound_spooler.h"
#include "core/asset/asset_loader.h"
#include "core/asset/asset_manager.h"
#include "core/base/log.h"
#include "core/io/file.h"

namespace {

constexpr const char* kGroupOption = "group=";

}  // namespace

str TSound::AssetKey(const str& fileName, bool preload, int group) {
  return str::Format("%s;%d;%d", fileName.c_str(), preload ? 1 : 0, group);
}

TSound::TSound() : data_(std::make_shared<TSoundData>()) { data_->SetOwner(this); }

TSound::~TSound() {
  const auto soundLock = HoldSoundLock();
  for (const auto& instance : data_->Instances()) instance->SetCallBack(nullptr);
  data_->SetOwner(nullptr);
  StopAll();
  data_.reset();
}

std::shared_ptr<TSound> TSound::Get(const str& name, bool preload, int defaultGroup) {
  if (name.length() == 0) return nullptr;

  str fileName = name;
  int group = defaultGroup;
  const int question = name.FindChar('?');
  if (question >= 0) {
    const str options = name.Substr(question + 1);
    const int at = options.Find(kGroupOption);
    if (at >= 0) group = std::atoi(options.c_str() + at + static_cast<int>(std::strlen(kGroupOption)));
    fileName = name.Substr(0, question);
  }

  const str key = AssetKey(fileName, preload, group);
  TAssetManager* manager = GetAssetManager();
  if (manager) {
    if (auto live = AssetCast<TSound>(manager->GetAsset(key))) return live;
  }

  auto sound = std::make_shared<TSound>();
  if (manager) manager->SetAsset(key, sound);
  sound->data_->SetFileName(fileName);
  sound->data_->SetGroup(group);

  if (fileName.Find(".ogg") < 0) return nullptr;
  TFile* file = FileOpen(fileName, 0);
  if (!file) {
    DebugLog("TSound::Get: OGG file not found: %s", fileName.c_str());
    return nullptr;
  }
  // A refused file has been closed by the loader.
  if (!sound->data_->Load(file, preload)) {
    DebugLog("TSound::Get: Error loading %s", fileName.c_str());
    return nullptr;
  }
  return sound;
}

std::shared_ptr<TSoundInstance> TSound::Play(bool loop) {
  if (!data_ || (!data_->IsDecoded() && !data_->HasDecoder())) {
    DebugLog("Play of uninitialized sound");
    return nullptr;
  }
  TSoundBackEnd* backEnd = GetSoundBackEnd();
  if (!backEnd) {
    DebugLog("No Sound Manager: the sound is not played; the game runs without sound");
    return nullptr;
  }
  const auto soundLock = HoldSoundLock();
  std::shared_ptr<TSoundBackEndStream> stream =
      backEnd->CreateStream(TSpoolerPtr(new TMemSpooler(data_)), loop, data_->GetGroup(), data_);
  auto instance = std::make_shared<TSoundInstance>();
  instance->SetStream(stream.get());
  instance->SetSound(AssetCast<TSound>(this));
  data_->Instances().insert(instance);

  stream->CreateBuffer(data_->GetSampleRate(), data_->GetChannels(), 16, kBufferSeconds);
  const bool fitsBuffer = stream->GetBufferLength() > data_->GetDuration();
  stream->Start(!loop && fitsBuffer);
  stream->SetInstance(instance);
  return instance;
}

bool TSound::StopAll() {
  const auto soundLock = HoldSoundLock();
  if (!data_) return false;
  std::vector<std::shared_ptr<TSoundInstance>> stopping(data_->Instances().begin(), data_->Instances().end());
  data_->Instances().clear();
  for (const auto& instance : stopping) {
    TSoundBackEndStream* stream = instance->GetStream();
    if (stream && stream->GetCurrentData() == data_) stream->Stop(false);
  }
  return !stopping.empty();
}

bool TSound::PauseAll(bool paused) {
  const auto soundLock = HoldSoundLock();
  if (!data_) return false;
  for (const auto& instance : data_->Instances())
    if (TSoundBackEndStream* stream = instance->GetStream()) stream->Pause(paused);
  return !data_->Instances().empty();
}

void RegisterSoundLoader() {
  RegisterAssetLoader("ogg", [](const TAssetRequest& request) {
    TAssetLoad load;
    // The options travel along so that "group=" reaches the sound.
    load.asset = TSound::Get(request.fileName + request.options, true, -1);
    if (load.asset) load.managerKey = TSound::AssetKey(request.mapKey, false, request.group);
    return load;
  });
}
