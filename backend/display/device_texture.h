#pragma once
// TDeviceTexture: a texture whose picture lives on a 32-bit device surface: a render
// target the engine draws into, or a picture handed over as pixels. It is registered with
// the asset manager, so it drops its surface when the display goes and makes it again
// (keeping a copy of its picture) when the display comes back.

#include <memory>
#include <vector>

#include "backend/display/texture_surface.h"
#include "core/app/texture.h"
#include "core/base/str.h"

class TDeviceTexture : public TTexture, public TTextureSurface {
 public:
  ASSET_CLASS(TDeviceTexture, TTexture)

  // A texture of width x height on the current display, registered under "%x:tex:r" of
  // its address. Null without a device or when the surface cannot be made.
  static std::shared_ptr<TDeviceTexture> Create(int width, int height, bool alpha);
  // The same, filled with `pixels` (0xAARRGGBB, width x height, rows top down).
  static std::shared_ptr<TDeviceTexture> FromPixels(int width, int height, bool alpha,
                                                    const std::vector<uint32_t>& pixels);
  ~TDeviceTexture() override;

  platform::SurfacePtr GetSurface() const override { return surface_; }
  int GetWidth() const override { return width_; }
  int GetHeight() const override { return height_; }
  bool HasAlpha() const override { return alpha_; }
  uint32_t* Lock(int* pitch) override;
  void Unlock() override;

  // The picture as 0xAARRGGBB, rows top down; empty when the surface is gone.
  std::vector<uint32_t> ReadPixels();
  void WritePixels(const std::vector<uint32_t>& pixels);

  void ReleaseResources() override;
  void RestoreResources() override;

 private:
  TDeviceTexture(int width, int height, bool alpha) : width_(width), height_(height), alpha_(alpha) {}
  bool MakeSurface();

  int width_;
  int height_;
  bool alpha_;
  platform::SurfacePtr surface_;
  std::vector<uint32_t> saved_;  // the picture while the surface is released
  str key_;
};
