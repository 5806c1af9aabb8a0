#pragma once
// TTexture: an image asset the renderer draws with. So far it carries what the renderer
// needs to know of a texture: whether it is a simple texture (a picture kept in memory
// for the pointer, never put on the device), which the renderer never binds or renders
// into. Loading and drawing pictures builds on this class.

#include "core/asset/asset.h"

class TTexture : public TAsset {
 public:
  ASSET_CLASS(TTexture, TAsset)

  explicit TTexture(bool simple = false) : simple_(simple) {}

  bool IsSimple() const { return simple_; }

 private:
  bool simple_;
};
