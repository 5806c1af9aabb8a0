#pragma once
// TAssetMap: assets by name, held strongly, so a screen or a level keeps what it loaded
// alive for as long as its map exists. Names are written with "/" ("\" is turned into
// "/"); a name may end in options after a "?" ("sfx/click?group=2"), which stay part of
// the key.
//
// Loading goes through the loaders registered per extension (asset_loader.h). A name
// without an extension finds its file by trying ".xml", ".anm", ".jpg", ".png", ".ogg"
// and ".mesh" in this order.

#include <map>
#include <memory>

#include "core/asset/asset.h"
#include "core/base/str.h"

class TSound;

class TAssetMap {
 public:
  TAssetMap() = default;
  virtual ~TAssetMap() = default;
  TAssetMap(const TAssetMap&) = delete;
  TAssetMap& operator=(const TAssetMap&) = delete;

  // With an asset: stores it under the name. Without: loads the named file and stores the
  // result. False, with one log line, when nothing was stored.
  bool AddAsset(const str& name, const std::shared_ptr<TAsset>& asset = nullptr);
  // AddAsset of each name of a null-terminated list, in order.
  void AddAssets(const char* const* names);

  // The sound held under a name (empty, silently, when the name holds another kind);
  // loaded first when the map auto-loads. A name holding nothing is logged and leaves an
  // empty entry. `Sound` is the sound class, complete where this is called.
  template <class Sound = TSound>
  std::shared_ptr<Sound> GetSound(const str& name) {
    return AssetCast<Sound>(GetSoundAsset(name));
  }
  // The same without the cast.
  std::shared_ptr<TAsset> GetSoundAsset(const str& name);

  // The asset stored under a name (written with "/"), or empty.
  std::shared_ptr<TAsset> Find(const str& name) const;
  bool Contains(const str& name) const;
  size_t Count() const { return assets_.size(); }

  void SetAutoLoad(bool autoLoad) { autoLoad_ = autoLoad; }
  bool GetAutoLoad() const { return autoLoad_; }

 private:
  std::map<str, std::shared_ptr<TAsset>> assets_;
  bool autoLoad_ = false;
};

// The asset as a sound when it is one, else empty.
template <class Sound = TSound>
std::shared_ptr<Sound> AsSound(const std::shared_ptr<TAsset>& asset) {
  return AssetCast<Sound>(asset);
}
