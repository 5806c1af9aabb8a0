#pragma once
// Asset types and loaders for the registry's tests. The real ones (textures, sounds, ...)
// live above the registry; these count what happens to them instead of touching a device.

#include <map>
#include <string>
#include <vector>

#include "core/asset/asset.h"
#include "core/asset/asset_loader.h"
#include "core/asset/asset_manager.h"
#include "core/base/str.h"

struct AssetEvents {
  int created = 0;
  int destroyed = 0;
  std::vector<std::string> calls;  // "release <id>" and "restore <id>", in order
};

class FakeAsset : public TAsset {
 public:
  ASSET_CLASS(FakeAsset, TAsset)
  FakeAsset(AssetEvents& events, std::string id) : events_(events), id_(std::move(id)) { ++events_.created; }
  ~FakeAsset() override { ++events_.destroyed; }
  void ReleaseResources() override { events_.calls.push_back("release " + id_); }
  void RestoreResources() override { events_.calls.push_back("restore " + id_); }
  const std::string& Id() const { return id_; }

 protected:
  AssetEvents& events_;

 private:
  std::string id_;
};

class FakeTexture : public FakeAsset {
 public:
  ASSET_CLASS(FakeTexture, FakeAsset)
  using FakeAsset::FakeAsset;
};

class FakeSound : public FakeAsset {
 public:
  ASSET_CLASS(FakeSound, FakeAsset)
  using FakeAsset::FakeAsset;
  int group = 0;
};

// What a texture type's own Get does: the manager is asked first, and only a miss loads.
inline std::shared_ptr<FakeTexture> GetFakeTexture(AssetEvents& events, const str& name) {
  TAssetManager* manager = GetAssetManager();
  const str key = name + ":tex";
  if (manager) {
    if (auto live = AssetCast<FakeTexture>(manager->GetAsset(key))) return live;
  }
  auto texture = std::make_shared<FakeTexture>(events, name.c_str());
  if (manager) manager->SetAsset(key, texture);
  return texture;
}
