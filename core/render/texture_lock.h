#pragma once
// Scoped access to a texture's pixels as 0xAARRGGBB: locked while the object lives,
// unlocked when it goes, on every way out of the scope. A failed lock holds nothing.

#include <cstdint>

#include "core/render/texture.h"

class TTextureLock {
 public:
  explicit TTextureLock(TTexture& texture) : texture_(texture), locked_(texture.Lock(&pixels_, &pitch_)) {
    if (!locked_) pixels_ = nullptr, pitch_ = 0;
  }
  ~TTextureLock() {
    if (locked_) texture_.Unlock();
  }
  TTextureLock(const TTextureLock&) = delete;
  TTextureLock& operator=(const TTextureLock&) = delete;

  bool IsLocked() const { return locked_; }
  // The pixels, `Pitch()` pixels from one row to the next; null unless locked.
  uint32_t* Pixels() const { return pixels_; }
  int Pitch() const { return pitch_; }

 private:
  TTexture& texture_;
  uint32_t* pixels_ = nullptr;
  int pitch_ = 0;
  bool locked_;
};
