#pragma once
// The loaders the game's pieces use for pictures, animations and sounds. The game's main
// function installs the getters of its asset maps (which keep a level's assets alive for
// the level); without them the engine's caches answer directly. Every loader answers empty
// for a name that loads nothing, after one log line naming it.

#include <memory>

#include "core/base/str.h"

class TAnimatedTexture;
class TSound;
class TTexture;

struct TGameAssetSource {
  std::shared_ptr<TTexture> (*texture)(const str& name) = nullptr;
  std::shared_ptr<TAnimatedTexture> (*animation)(const str& name) = nullptr;
  // `stream` and `group` as the engine's sound loader takes them (preload flag, volume group).
  std::shared_ptr<TSound> (*sound)(const str& name, bool stream, int group) = nullptr;
};

// Installs the getters; a null entry falls back to the engine's own loader. Answers the
// previous source so that a scope (a test, the game's main function) can put it back.
TGameAssetSource SetGameAssetSource(const TGameAssetSource& source);

std::shared_ptr<TTexture> LoadGameTexture(const str& name);
std::shared_ptr<TAnimatedTexture> LoadGameAnimation(const str& name);
std::shared_ptr<TSound> LoadGameSound(const str& name, bool stream, int group);
