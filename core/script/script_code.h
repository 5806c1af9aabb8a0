// TScriptCode: a script file compiled once into a chunk, cached as an asset under the file
// name, so every script that runs the file loads the compiled chunk instead of the source.
#pragma once

#include <memory>
#include <string>

#include "core/asset/asset.h"
#include "core/base/str.h"

class TScriptCode : public TAsset {
 public:
  ASSET_CLASS(TScriptCode, TAsset)

  // Copies the chunk.
  TScriptCode(const void* bytes, size_t size);

  // The compiled chunk of a script file: the live cached one when the asset manager holds
  // it, else compiled now (and cached when there is an asset manager). `scriptPath` becomes
  // LUA_PATH while compiling ("assets/?;../?;?" when empty). Empty on failure, with the
  // compiler's message in `errorText` when one is given.
  static std::shared_ptr<TScriptCode> Compile(const str& fileName, const str& scriptPath, str* errorText);

  const std::string& Bytes() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};

// The asset as compiled script code (by IsKindOf), else empty.
std::shared_ptr<TScriptCode> AsScriptCode(const std::shared_ptr<TAsset>& asset);

// A copy of the chunk's bytes (empty for an empty pointer).
std::string GetScriptCodeData(const std::shared_ptr<TScriptCode>& code);
