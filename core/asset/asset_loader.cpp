#include "core/asset/asset_loader.h"

#include <map>

namespace {

std::map<str, TAssetLoader>& Loaders() {
  static std::map<str, TAssetLoader> loaders;
  return loaders;
}

}  // namespace

void RegisterAssetLoader(const char* extension, TAssetLoader loader) {
  str key(extension);
  key.ToLower();
  if (loader) {
    Loaders()[key] = std::move(loader);
  } else {
    Loaders().erase(key);
  }
}

const TAssetLoader* FindAssetLoader(const str& extension) {
  str key = extension;
  key.ToLower();
  const auto found = Loaders().find(key);
  return found == Loaders().end() ? nullptr : &found->second;
}
