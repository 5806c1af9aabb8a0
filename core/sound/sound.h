#pragma once
// TSound: a named sound asset, one Ogg Vorbis file loaded once and shared through the
// asset manager under the key "<name>;<preload>;<group>". Playing it makes a
// TSoundInstance (sound_instance.h) with its own stream, which the sound manager feeds.
//
// Effects are asked for with preload and group 1000 (decoded into memory when short),
// music without preload in group 1001 (decoded while it plays).

#include <memory>

#include "core/asset/asset.h"
#include "core/base/str.h"

class TSoundData;
class TSoundInstance;

class TSound : public TAsset {
 public:
  ASSET_CLASS(TSound, TAsset)

  static constexpr int kEffectsGroup = 1000;
  static constexpr int kMusicGroup = 1001;
  // Every stream's buffer holds this much sound.
  static constexpr double kBufferSeconds = 2.0;

  // The sound of `name` (which may end in "?group=<n>", overriding `defaultGroup`), shared
  // with earlier requests of the same key; empty, with a log line, when it cannot load.
  static std::shared_ptr<TSound> Get(const str& name, bool preload, int defaultGroup);
  static str AssetKey(const str& fileName, bool preload, int group);

  TSound();
  // Clears the callbacks of its instances and stops them.
  ~TSound() override;

  // A new instance playing the sound once or looping; empty without data or sound manager.
  std::shared_ptr<TSoundInstance> Play(bool loop);
  // Stops every instance; true when there was one.
  bool StopAll();
  // Pauses or resumes every instance that still has a stream; true when there was one.
  bool PauseAll(bool paused);

  const std::shared_ptr<TSoundData>& GetData() const { return data_; }

 private:
  std::shared_ptr<TSoundData> data_;
};

// Lets asset maps load ".ogg" files as sounds (preloaded, group from "?group=").
void RegisterSoundLoader();
