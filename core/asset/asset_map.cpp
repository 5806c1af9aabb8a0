#include "core/asset/asset_map.h"

#include <cstdlib>
#include <cstring>

#include "core/asset/asset_loader.h"
#include "core/asset/asset_manager.h"
#include "core/base/log.h"
#include "core/io/file_names.h"

namespace {

constexpr const char* kStandardExtensions[] = {".xml", ".anm", ".jpg", ".png", ".ogg", ".mesh"};

str WithSlashes(const str& name) {
  str key = name;
  key.Replace("\\", "/", str::kAll);
  return key;
}

// The number after "group=" in the options, as atoi reads it; 0 without one.
int GroupOption(const str& options) {
  const int at = options.Find("group=");
  return at < 0 ? 0 : std::atoi(options.c_str() + at + 6);
}

}  // namespace

bool TAssetMap::AddAsset(const str& name, const std::shared_ptr<TAsset>& asset) {
  const str key = WithSlashes(name);
  if (asset) {
    assets_[key] = asset;
    return true;
  }

  TAssetRequest request;
  request.mapKey = key;
  request.fileName = key;
  const int question = key.FindChar('?');
  if (question >= 0) {
    request.options = key.Substr(question);
    request.fileName = key.Substr(0, question);
  }
  request.group = GroupOption(request.options);

  if (!FileExists(request.fileName)) {
    bool found = false;
    for (const char* extension : kStandardExtensions) {
      const str candidate = request.fileName + extension;
      if (FileExists(candidate)) {
        request.fileName = candidate;
        found = true;
        break;
      }
    }
    if (!found) {
      DebugLog("TAssetMap::AddAsset: Failed to find asset %s with any standard extension (jpg/png/anm/xml/ogg/mesh)",
               key.c_str());
      return false;
    }
  }

  const int point = request.fileName.FindChar('.', str::kBackward);
  const TAssetLoader* loader = point < 0 ? nullptr : FindAssetLoader(request.fileName.Substr(point + 1));
  TAssetLoad loaded;
  if (loader) loaded = (*loader)(request);
  if (!loaded.asset) {
    DebugLog("TAssetMap::AddAsset: Error loading %s", request.fileName.c_str());
    return false;
  }
  TAssetManager* manager = GetAssetManager();
  if (manager && loaded.managerKey.length() > 0) manager->SetAsset(loaded.managerKey, loaded.asset);
  assets_[key] = loaded.asset;
  return true;
}

void TAssetMap::AddAssets(const char* const* names) {
  if (!names) return;
  for (; *names; ++names) AddAsset(str(*names));
}

std::shared_ptr<TAsset> TAssetMap::GetSoundAsset(const str& name) {
  const str key = WithSlashes(name);
  std::shared_ptr<TAsset> asset = assets_[key];
  if (!asset && autoLoad_) {
    AddAsset(key);
    asset = assets_[key];
  }
  if (!asset) DebugLog("Sound asset not found: %s", name.c_str());
  return asset;
}

std::shared_ptr<TAsset> TAssetMap::Find(const str& name) const {
  const auto found = assets_.find(WithSlashes(name));
  return found == assets_.end() ? nullptr : found->second;
}

bool TAssetMap::Contains(const str& name) const { return assets_.count(WithSlashes(name)) != 0; }
