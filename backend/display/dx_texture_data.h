#pragma once
// TDxTextureData: a texture's picture on a display surface. It chooses the surface (a
// plain surface for simple pictures, a texture otherwise, in a format the device takes),
// converts 32-bit 0xAARRGGBB pixels into the surface's format and back, gives pixel
// access, copies pictures with blits, and makes the surface again after the display was
// lost. The display handler makes one for every texture (CreateTextureData).

#include <vector>

#include "backend/display/texture_surface.h"
#include "core/render/texture_data.h"
#include "platform/api/surface.h"

class TDxTextureData : public TTextureData, public TTextureSurface {
 public:
  TDxTextureData() = default;
  ~TDxTextureData() override;

  void ReleaseSurface() override;
  bool Upload(uint32_t pitch, uint32_t rows, const uint32_t* pixels) override;
  bool CreateSurface(uint32_t width, uint32_t height, bool clear) override;
  void BlitTo(int x, int y, const TRect* rect, TTexture* target) override;
  void Clear() override;
  bool Lock(uint32_t** pixels, int* pitch) override;
  void Unlock() override;
  bool HasSurface() const override { return surface_ != nullptr; }

  // TTextureSurface, for the display handler.
  platform::SurfacePtr GetSurface() const override { return surface_; }
  int GetWidth() const override { return static_cast<int>(width); }
  int GetHeight() const override { return static_cast<int>(height); }
  bool HasAlpha() const override { return (flags & kTextureAlpha) != 0; }
  uint32_t* Lock(int* pitch) override;

  bool IsLibrarySurface() const { return librarySurface_; }

 protected:
  bool ReportDisplayBroken() override;

 private:
  platform::DisplayResult CreatePlainSurface(uint32_t w, uint32_t h, const platform::PixelFormat& display);
  platform::DisplayResult CreateLibrarySurface(uint32_t w, uint32_t h, const platform::PixelFormat& display);
  platform::DisplayResult TryCreate(uint32_t caps, uint32_t w, uint32_t h, const platform::PixelFormat* format);
  // Converts the image area into the surface (Upload without the texture library).
  bool ConvertIntoSurface(uint32_t pitch, const uint32_t* pixels);
  bool ReadBack(uint32_t* pixels, uint32_t pitch);

  platform::SurfacePtr surface_;
  uint32_t mipArgument_ = 0;
  bool librarySurface_ = false;
  std::vector<uint32_t> readBack_;  // between Lock and Unlock when the surface is not 32-bit ARGB
  bool lockedInPlace_ = false;
};
