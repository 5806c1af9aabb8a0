#include "game/assets/game_asset_maps.h"

#include "core/base/log.h"
#include "core/render/animated_texture.h"
#include "core/render/texture.h"
#include "core/sound/sound.h"

namespace {

GameAssetMaps* gMaps = nullptr;

template <class Asset>
std::shared_ptr<Asset> Hold(const str& name, std::shared_ptr<Asset> asset) {
  if (asset && gMaps) gMaps->CurrentMap().AddAsset(name, asset);
  return asset;
}

}  // namespace

GameAssetMaps::GameAssetMaps() {
  for (auto& map : maps_) map = std::make_unique<TAssetMap>();
}

void GameAssetMaps::Next() {
  current_ = current_ == 1 ? 0 : 1;
  maps_[current_] = std::make_unique<TAssetMap>();
}

GameAssetMaps* GetGameAssetMaps() { return gMaps; }

GameAssetMapsScope::GameAssetMapsScope() {
  if (gMaps) {
    DebugLog("GameAssetMapsScope: the game's asset maps exist already");
    return;
  }
  maps_ = std::make_unique<GameAssetMaps>();
  gMaps = maps_.get();
}

GameAssetMapsScope::~GameAssetMapsScope() {
  if (maps_ && gMaps == maps_.get()) gMaps = nullptr;
}

// The engine's picture and animation loaders are silent about a missing file (its sound
// loader logs one line itself), so the game says which one it could not load.
std::shared_ptr<TTexture> GetGameTexture(const str& name) {
  std::shared_ptr<TTexture> texture = TTexture::Get(name, 0);
  if (!texture) DebugLog("ERROR: the game could not load the picture %s", name.c_str());
  return Hold(name, texture);
}

std::shared_ptr<TAnimatedTexture> GetGameAnimation(const str& name) {
  std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get(name);
  if (!animation) DebugLog("ERROR: the game could not load the animation %s", name.c_str());
  return Hold(name, animation);
}

std::shared_ptr<TSound> GetGameSound(const str& name, bool stream, int group) {
  return Hold(name, TSound::Get(name, stream, group));
}

void NextGameAssetMap() {
  if (gMaps) gMaps->Next();
}
