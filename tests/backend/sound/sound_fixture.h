#pragma once
// A sound manager on the headless output with no sound thread: the test steps audio time
// and the application clock together and runs the refill passes itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/sound/sound_manager.h"
#include "backend/sound/sound_stream.h"
#include "core/sound/sound.h"
#include "core/sound/sound_data.h"
#include "core/sound/sound_instance.h"
#include "core/asset/asset_manager.h"
#include "core/io/file_names.h"
#include "platform/headless/headless_audio.h"
#include "tests/core/sound/ogg_writer.h"
#include "tests/support/headless_env.h"
#include "tests/support/temp_folder.h"

class SoundFixture : public testing::Test {
 protected:
  ~SoundFixture() override {
    manager_.reset();
    for (const std::string& name : names_) FileNameMap().Remove(str(name.c_str()));
  }

  // A started manager (false: the device failed).
  bool StartManager() {
    manager_.reset();
    manager_ = std::make_unique<TSoundManager>(false);
    return manager_->Start();
  }

  // A tone file known by `name`.
  std::shared_ptr<TSound> Load(const std::string& name, int rate, int channels, double seconds, bool preload,
                               int group = TSound::kEffectsGroup) {
    const std::string path = folder_.WriteFile(name, test_sounds::EncodeToneSeconds(rate, channels, seconds));
    FileNameMap().Set(str(name.c_str()), str(path.c_str()));
    names_.push_back(name);
    return TSound::Get(str(name.c_str()), preload, group);
  }

  // Time passes for the output and the application alike, then the sound thread's turn.
  void Pass(int ms) {
    audio_.AdvanceMs(ms);
    test_support::TestOs().AdvanceMs(ms);
    manager_->UpdateStreams(true);
  }
  // Passes of `ms` until `done` holds or `limitMs` has gone by; answers the time taken.
  template <class Done>
  int PassUntil(int ms, int limitMs, Done done) {
    int spent = 0;
    while (!done() && spent < limitMs) {
      Pass(ms);
      spent += ms;
    }
    return spent;
  }

  static TSoundStream* StreamOf(const std::shared_ptr<TSoundInstance>& instance) {
    return instance ? dynamic_cast<TSoundStream*>(instance->GetStream()) : nullptr;
  }

  // The loudest sample mixed since the last call.
  int TakeLoudest() {
    int loudest = 0;
    for (int16_t s : audio_.Mixed()) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    audio_.ClearMixed();
    return loudest;
  }

  platform::HeadlessAudio audio_;
  platform::Service<platform::AudioSystem>::ScopedInstall installedAudio_{&audio_};
  TAssetManager assets_;
  platform::Service<TAssetManager>::ScopedInstall installedAssets_{&assets_};
  test_support::TempFolder folder_;
  std::vector<std::string> names_;
  std::unique_ptr<TSoundManager> manager_;
};

// Records what a callback is told.
class RecordingCallBack : public TSoundCallBack {
 public:
  void SoundFinished(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& sound) override {
    calls.push_back({instance, sound});
  }
  struct Call {
    std::shared_ptr<TSoundInstance> instance;
    std::shared_ptr<TSound> sound;
  };
  std::vector<Call> calls;
};
