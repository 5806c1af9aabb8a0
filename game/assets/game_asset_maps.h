#pragma once
// The game's asset maps: two halves that keep a level's pictures, animations and sounds
// alive. New assets go to the current half; moving to the next half empties it, so the
// previous level's assets stay loaded while the next level loads (found again in the
// engine's cache) and are released one level later.
//
// The record exists while the game's main function runs (a GameAssetMapsScope); the
// getters still load outside that span but hold nothing.

#include <memory>

#include "core/asset/asset_map.h"
#include "core/base/str.h"

class TTexture;
class TAnimatedTexture;
class TSound;

class GameAssetMaps {
 public:
  GameAssetMaps();
  int Current() const { return current_; }
  TAssetMap& CurrentMap() { return *maps_[current_]; }
  TAssetMap& Map(int half) { return *maps_[half == 1 ? 1 : 0]; }
  // Switches halves and empties the new current one.
  void Next();

 private:
  int current_ = 0;
  std::unique_ptr<TAssetMap> maps_[2];
};

// The record while a scope holds it, else null.
GameAssetMaps* GetGameAssetMaps();

// Creates the record for its lifetime (one at a time; a second scope is refused and logged).
class GameAssetMapsScope {
 public:
  GameAssetMapsScope();
  ~GameAssetMapsScope();
  GameAssetMapsScope(const GameAssetMapsScope&) = delete;
  GameAssetMapsScope& operator=(const GameAssetMapsScope&) = delete;

 private:
  std::unique_ptr<GameAssetMaps> maps_;
};

// Loads through the engine's cache and holds the result in the current half; empty when
// loading failed. The game's main function installs these as the game's asset source
// (game/asset_source), whose loaders log what could not be loaded.
std::shared_ptr<TTexture> GetGameTexture(const str& name);
std::shared_ptr<TAnimatedTexture> GetGameAnimation(const str& name);
// `stream` and `group` go to the engine's sound loader unchanged.
std::shared_ptr<TSound> GetGameSound(const str& name, bool stream, int group);

// Called once by each new level: see the header comment.
void NextGameAssetMap();
