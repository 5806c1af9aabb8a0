#pragma once
// The loaders an asset map uses, by file extension. The asset types register theirs when
// the application starts ("jpg" and "png" textures, "xml" and "anm" animations, "ogg"
// sounds, "lua" compiled scripts, "mesh" models), so the registry itself knows none of
// them.

#include <functional>
#include <memory>

#include "core/asset/asset.h"
#include "core/base/str.h"

struct TAssetRequest {
  str fileName;  // the file to load, extension included, options cut off
  str mapKey;    // the key the map stores the asset under (options included)
  str options;   // the text from the first "?" on, or empty
  int group = 0; // the number after "group=" in the options, else 0
};

struct TAssetLoad {
  std::shared_ptr<TAsset> asset;  // empty when loading failed
  // A further key to register the asset under with the asset manager, or empty when the
  // loader has registered it itself.
  str managerKey;
};

using TAssetLoader = std::function<TAssetLoad(const TAssetRequest&)>;

// Registers the loader of an extension (lower case, without the point), replacing any
// earlier one; an empty loader removes it.
void RegisterAssetLoader(const char* extension, TAssetLoader loader);
// The loader of an extension (compared in lower case), or null.
const TAssetLoader* FindAssetLoader(const str& extension);
