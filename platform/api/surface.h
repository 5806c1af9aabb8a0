// Display surfaces: the screen's front surface and its back buffer, off-screen pictures,
// textures and depth buffers. A surface is a block of pixels in one pixel format that can
// be locked for direct access, filled, copied into another surface, and lost: when the
// display is taken away (another program takes the screen, the mode changes) surfaces
// answer kDisplaySurfaceLost until they are restored, and a restored surface's contents
// are undefined.
//
// Surfaces are shared objects: whoever holds a pointer keeps the surface alive. They come
// from DisplayDriver::CreateSurface (display_device.h).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/api/display_result.h"
#include "platform/api/pixel_format.h"

namespace platform {

// A rectangle in pixels; right and bottom are exclusive.
struct SurfaceRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const SurfaceRect&) const = default;
};

// SurfaceCaps: what a surface is and where it lives (SurfaceRequest::caps, SurfaceDesc::caps).
constexpr uint32_t kSurfacePrimary = 0x0001;  // the screen itself (front surface)
constexpr uint32_t kSurfaceFlip = 0x0002;  // part of a flip chain
constexpr uint32_t kSurfaceComplex = 0x0004;  // created together with attached surfaces (back buffer)
constexpr uint32_t kSurface3DDevice = 0x0008;  // can be a 3-D device's render target
constexpr uint32_t kSurfaceOffscreenPlain = 0x0010;
constexpr uint32_t kSurfaceTexture = 0x0020;
constexpr uint32_t kSurfaceDepthBuffer = 0x0040;
constexpr uint32_t kSurfaceVideoMemory = 0x0080;  // placed in (and counted against) video memory
constexpr uint32_t kSurfaceSystemMemory = 0x0100;  // placed in system memory: never lost
constexpr uint32_t kSurfaceBackBuffer = 0x0200;  // set on the back buffer of a flip chain
constexpr uint32_t kSurfaceFrontBuffer = 0x0400;  // set on the front of a flip chain
constexpr uint32_t kSurfaceMipmap = 0x0800;  // a texture with a chain of smaller levels

// SurfaceCaps2 (caps2).
constexpr uint32_t kSurfaceHintAntialiasing = 0x1;  // ask for antialiased rendering (a hint; may be refused)

// A request for DisplayDriver::CreateSurface.
struct SurfaceRequest {
  uint32_t caps = kSurfaceOffscreenPlain;
  uint32_t caps2 = 0;
  uint32_t width = 0;   // ignored for primary surfaces: they take the display's size
  uint32_t height = 0;
  bool hasFormat = false;  // false: the display's own format
  PixelFormat format;
  uint32_t backBufferCount = 0;  // primary with kSurfaceFlip | kSurfaceComplex: 1
  uint32_t mipLevels = 0;        // with kSurfaceMipmap: 0 means a full chain down to 1x1
};

// What a surface is, as created.
struct SurfaceDesc {
  uint32_t caps = 0;
  uint32_t caps2 = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t pitch = 0;  // bytes from one row to the next
  PixelFormat format;
  uint32_t mipLevels = 1;
};

// The answer of Surface::Lock: the first pixel of the locked area and the row pitch.
struct LockedArea {
  void* bits = nullptr;
  int32_t pitch = 0;
};

// BlitFlags.
constexpr uint32_t kBlitWait = 0x1;  // wait while the surface is busy instead of answering WasStillDrawing
constexpr uint32_t kBlitNoTearing = 0x2;  // present without tearing (the software device never tears)

class Surface {
 public:
  virtual ~Surface() = default;

  virtual SurfaceDesc GetDesc() const = 0;
  // Bytes the surface's pixels occupy (its own level only).
  virtual uint64_t ByteCount() const = 0;

  // Direct pixel access. `area` null locks the whole surface. One lock at a time;
  // blits and drawing into a locked surface answer kDisplaySurfaceBusy.
  virtual DisplayResult Lock(const SurfaceRect* area, LockedArea* out, uint32_t blitFlags = kBlitWait) = 0;
  virtual DisplayResult Unlock() = 0;

  // Fills `area` (null: the whole surface, clipped to it) with one raw pixel value in the
  // surface's own format.
  virtual DisplayResult Fill(const SurfaceRect* area, uint32_t rawValue, uint32_t blitFlags = kBlitWait) = 0;
  // Copies `srcArea` of `source` (null: all of it) into `dstArea` (null: all of this
  // surface), stretching with nearest-neighbour sampling when the sizes differ. Both
  // rectangles are clipped to their surfaces. Raw copy between formats of one bit
  // count, converting between 16 and 32 bits.
  virtual DisplayResult Blit(const SurfaceRect* dstArea, Surface* source, const SurfaceRect* srcArea,
                             uint32_t blitFlags = kBlitWait) = 0;
  // Unscaled copy of `srcArea` (null: all of `source`) to (x, y), clipped to this surface.
  virtual DisplayResult BlitFast(int32_t x, int32_t y, Surface* source, const SurfaceRect* srcArea,
                                 uint32_t blitFlags = kBlitWait) = 0;

  // Flip chains: the front surface swaps pictures with its back buffer.
  virtual DisplayResult Flip(uint32_t blitFlags = kBlitWait) = 0;
  // kDisplayOk when the last flip or blit has finished, else kDisplayWasStillDrawing.
  virtual DisplayResult GetFlipStatus() = 0;
  virtual DisplayResult GetBltStatus() = 0;

  virtual bool IsLost() const = 0;
  // Gives a lost surface its memory back (contents undefined); kDisplayOk on a surface that
  // was not lost. Answers kDisplayWrongMode when the display mode it was made for is gone.
  virtual DisplayResult Restore() = 0;

  // The attached surface with all of `caps` (kSurfaceBackBuffer, kSurfaceDepthBuffer,
  // kSurfaceMipmap for the next smaller level).
  virtual DisplayResult GetAttachedSurface(uint32_t caps, std::shared_ptr<Surface>* out) = 0;
  // Attaches a depth buffer (the only kind that is attached after creation).
  virtual DisplayResult AddAttachedSurface(const std::shared_ptr<Surface>& surface) = 0;
  virtual DisplayResult DeleteAttachedSurface(const std::shared_ptr<Surface>& surface) = 0;

  // A windowed front surface follows this window's client area (a WindowHandle of
  // window_system.h; stored for presenting).
  virtual DisplayResult SetClipperWindow(uintptr_t window) = 0;
};

using SurfacePtr = std::shared_ptr<Surface>;

}  // namespace platform
