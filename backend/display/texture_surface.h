#pragma once
// TTextureSurface: what the display back end needs of a texture that lives on the
// device: its surface, its size and alpha, and 32-bit 0xAARRGGBB access to its pixels.
// A texture class that keeps its picture on a device surface implements it beside
// TTexture; TextureSurfaceOf finds it.

#include <cstdint>
#include <memory>

#include "platform/api/surface.h"

class TTexture;

class TTextureSurface {
 public:
  virtual ~TTextureSurface() = default;

  // Null while the display is lost.
  virtual platform::SurfacePtr GetSurface() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual bool HasAlpha() const = 0;
  // The pixels as 0xAARRGGBB, `pitch` pixels from one row to the next; null on failure.
  virtual uint32_t* Lock(int* pitch) = 0;
  virtual void Unlock() = 0;
};

// Scoped 0xAARRGGBB access to a texture surface's pixels: locked while the object lives,
// unlocked when it goes. A failed lock holds nothing.
class TTextureSurfaceLock {
 public:
  explicit TTextureSurfaceLock(TTextureSurface& surface) : surface_(surface), pixels_(surface.Lock(&pitch_)) {
    if (!pixels_) pitch_ = 0;
  }
  ~TTextureSurfaceLock() {
    if (pixels_) surface_.Unlock();
  }
  TTextureSurfaceLock(const TTextureSurfaceLock&) = delete;
  TTextureSurfaceLock& operator=(const TTextureSurfaceLock&) = delete;

  bool IsLocked() const { return pixels_ != nullptr; }
  // The pixels, `Pitch()` pixels from one row to the next; null unless locked.
  uint32_t* Pixels() const { return pixels_; }
  int Pitch() const { return pitch_; }

 private:
  TTextureSurface& surface_;
  int pitch_ = 0;
  uint32_t* pixels_;
};

// The device side of `texture`, or null when it has none.
TTextureSurface* TextureSurfaceOf(const TTexture* texture);
inline TTextureSurface* TextureSurfaceOf(const std::shared_ptr<TTexture>& texture) {
  return TextureSurfaceOf(texture.get());
}
