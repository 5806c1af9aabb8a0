#pragma once
// TTextureData: what a texture knows of its picture (file names, image and surface size,
// padding offsets, flags) and the surface operations a display back end implements
// (make, fill, lock, copy, release, restore). Every TTexture owns one, made by the
// display back end (TDisplayBackEnd::CreateTextureData).
//
// This base is the data of a back end without a device: it keeps the numbers and never
// has a surface. Load (the file loader shared by every back end) lives here too.

#include <cstdint>
#include <functional>

#include "core/base/rect.h"
#include "core/base/str.h"

class TTexture;

// Sees a decoded picture once, as 0xAARRGGBB with rows `pitch` pixels apart, before it goes
// to the surface.
using TPictureInspector =
    std::function<void(const uint32_t* pixels, uint32_t pitch, uint32_t width, uint32_t height)>;

// Texture flags (TTextureData::flags).
constexpr uint8_t kTextureDeviceSurface = 0x01;  // a drawable surface with a depth buffer (never asked for)
constexpr uint8_t kTextureAlpha = 0x02;          // the surface has an alpha channel
constexpr uint8_t kTextureAlphaFromFile = 0x04;  // the file decides kTextureAlpha
constexpr uint8_t kTextureMipmap = 0x08;
constexpr uint8_t kTextureSimple = 0x10;         // blitted, never drawn as a quad, never made square
constexpr uint8_t kTextureLarge = 0x20;          // sizes over 1024 pixels accepted
constexpr uint8_t kTextureRenderTarget = 0x80;

// The largest side a picture may have without kTextureLarge.
constexpr uint32_t kTextureMaxSide = 1024;

class TTextureData {
 public:
  TTextureData() = default;
  virtual ~TTextureData() = default;
  TTextureData(const TTextureData&) = delete;
  TTextureData& operator=(const TTextureData&) = delete;

  // Drops the surface (before the display changes).
  virtual void ReleaseSurface() {}
  // Makes the surface again after the display came back: from the files, or empty for a
  // render target.
  virtual bool Restore();
  // Copies the image area of `pixels` (0xAARRGGBB, rows `pitch` pixels apart, `rows` rows)
  // into the surface. False without a surface.
  virtual bool Upload(uint32_t pitch, uint32_t rows, const uint32_t* pixels);
  // Makes a surface for a width x height picture; `clear` fills it with zeros. Without a
  // device no surface is made: the image size becomes the powers of two and the answer
  // is whether this is a render target.
  virtual bool CreateSurface(uint32_t width, uint32_t height, bool clear);
  // Copies `rect` of the picture (null: all of it) unscaled to (x, y) of `target`'s surface,
  // or of the back buffer when `target` is null.
  virtual void BlitTo(int x, int y, const TRect* rect, TTexture* target);
  // Fills the whole surface with zeros.
  virtual void Clear() {}
  // The surface's pixels as 0xAARRGGBB, `pitch` pixels a row, until Unlock. False without
  // a surface.
  virtual bool Lock(uint32_t** pixels, int* pitch);
  virtual void Unlock() {}
  virtual bool HasSurface() const { return false; }

  // Reads the picture `name` (options after a '?'), with the picture whose red channel
  // becomes its alpha when `alphaName` is not empty, makes the surface and fills it.
  // `inspect`, when set, sees the picture as it is read (alpha merged), surface or not.
  bool Load(const str& name, const str& alphaName, const TPictureInspector& inspect = {});

  str fileName;   // as passed to the last Load, options included; empty for a render target
  str alphaName;  // the alpha picture actually used, or empty
  uint32_t width = 0, height = 0;                // the picture
  uint32_t surfaceWidth = 0, surfaceHeight = 0;  // the surface made for it
  int32_t offsetX = 0, offsetY = 0;              // half of surface size - image size
  uint8_t flags = 0;

 protected:
  // Sets the image size to the powers of two of the request, as a back end without a
  // surface reports it.
  void SetSurfacelessSize(uint32_t width, uint32_t height);
  // Tells the display that it is broken after a failed restore; answers Restore's result.
  virtual bool ReportDisplayBroken() { return false; }
};

// The smallest power of two >= n, at least 2.
uint32_t NextPowerOfTwoMin2(uint32_t n);
// The smallest power of two >= n, at least 1.
uint32_t NextPowerOfTwo(uint32_t n);
int CountBits(uint32_t value);
// Zero bits below the lowest set bit; 0 for 0.
int CountTrailingZeros(uint32_t value);
// Whether `name` cut at its first '?' exists as given, or with ".png" or ".jpg" added.
bool FileExistsAnyImage(const str& name);
