#pragma once
// TAssetManager: the application's registry of live assets. It maps a key to a weak
// reference, so a second request for the same resource finds the object still in use,
// while an asset dies as soon as its last user lets go. Around a change of display device
// it asks every live asset to drop (ReleaseAll) and rebuild (RestoreAll) its device
// resources.
//
// Keys are made by the asset types (a texture's name and flags, a sound's name and group,
// a script's file name, ...). Main thread only.

#include <map>
#include <memory>

#include "core/asset/asset.h"
#include "core/base/str.h"
#include "platform/api/service.h"

class TAssetManager {
 public:
  TAssetManager() = default;
  virtual ~TAssetManager() = default;
  TAssetManager(const TAssetManager&) = delete;
  TAssetManager& operator=(const TAssetManager&) = delete;

  // The live asset under the key, or empty. Asking for an absent key leaves an empty
  // entry under it.
  std::shared_ptr<TAsset> GetAsset(const str& key);
  // Registers the asset under the key (weakly), replacing any earlier one.
  void SetAsset(const str& key, const std::shared_ptr<TAsset>& asset);
  void Remove(const str& key);
  // Entries, dead ones included until the next ReleaseAll.
  int GetCount() const { return static_cast<int>(assets_.size()); }

  // In key order: erases the entries of dead assets, asks the live ones to release their
  // device resources.
  void ReleaseAll();
  // In key order: asks every live asset to restore its device resources.
  void RestoreAll();

 private:
  std::map<str, std::weak_ptr<TAsset>> assets_;
};

// The application's manager; null until the application object installs one in
// platform::Service<TAssetManager>.
inline TAssetManager* GetAssetManager() { return platform::Service<TAssetManager>::Get(); }
