#include "core/asset/asset_manager.h"

#include <vector>

std::shared_ptr<TAsset> TAssetManager::GetAsset(const str& key) { return assets_[key].lock(); }

void TAssetManager::SetAsset(const str& key, const std::shared_ptr<TAsset>& asset) { assets_[key] = asset; }

void TAssetManager::Remove(const str& key) { assets_.erase(key); }

void TAssetManager::ReleaseAll() {
  // The live assets are gathered first: releasing one may let others die or register new
  // ones, which must not disturb the walk.
  std::vector<std::shared_ptr<TAsset>> live;
  for (auto entry = assets_.begin(); entry != assets_.end();) {
    if (std::shared_ptr<TAsset> asset = entry->second.lock()) {
      live.push_back(std::move(asset));
      ++entry;
    } else {
      entry = assets_.erase(entry);
    }
  }
  for (const std::shared_ptr<TAsset>& asset : live) asset->ReleaseResources();
}

void TAssetManager::RestoreAll() {
  std::vector<std::shared_ptr<TAsset>> live;
  for (const auto& [key, weak] : assets_) {
    if (std::shared_ptr<TAsset> asset = weak.lock()) live.push_back(std::move(asset));
  }
  for (const std::shared_ptr<TAsset>& asset : live) asset->RestoreResources();
}
