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

std::shared_ptr<TTexture> GetGameTexture(const str& name) { return Hold(name, TTexture::Get(name, 0)); }

std::shared_ptr<TAnimatedTexture> GetGameAnimation(const str& name) {
  return Hold(name, TAnimatedTexture::Get(name));
}

std::shared_ptr<TSound> GetGameSound(const str& name, bool stream, int group) {
  return Hold(name, TSound::Get(name, stream, group));
}

void NextGameAssetMap() {
  if (gMaps) gMaps->Next();
}
