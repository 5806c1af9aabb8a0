// A surface in memory: the software display's front surface, back buffer, off-screen
// pictures, textures and depth buffers.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/api/surface.h"
#include "platform/soft/surface_pool.h"

namespace platform::soft {

// 32-bit 0xAARRGGBB texels the rasterizer samples. alphaOr is OR-ed into every texel
// (0xFF000000 for pictures without alpha).
struct TextureView {
  const uint32_t* texels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // in texels
  uint32_t alphaOr = 0;
};

class SoftSurface : public Surface, public std::enable_shared_from_this<SoftSurface> {
 public:
  // Makes a surface of `desc` (its pitch is computed here) in `pool`, charging video
  // memory unless `desc.caps` has kSurfaceSystemMemory. Fails with
  // kDisplayOutOfVideoMemory or kDisplayInvalidPixelFormat.
  static DisplayResult Create(const std::shared_ptr<SurfacePool>& pool, SurfaceDesc desc,
                              std::shared_ptr<SoftSurface>* out);
  ~SoftSurface() override;

  // Surface
  SurfaceDesc GetDesc() const override { return desc_; }
  uint64_t ByteCount() const override { return pixels_.size(); }
  DisplayResult Lock(const SurfaceRect* area, LockedArea* out, uint32_t blitFlags = kBlitWait) override;
  DisplayResult Unlock() override;
  DisplayResult Fill(const SurfaceRect* area, uint32_t rawValue, uint32_t blitFlags = kBlitWait) override;
  DisplayResult Blit(const SurfaceRect* dstArea, Surface* source, const SurfaceRect* srcArea,
                     uint32_t blitFlags = kBlitWait) override;
  DisplayResult BlitFast(int32_t x, int32_t y, Surface* source, const SurfaceRect* srcArea,
                         uint32_t blitFlags = kBlitWait) override;
  DisplayResult Flip(uint32_t blitFlags = kBlitWait) override;
  DisplayResult GetFlipStatus() override;
  DisplayResult GetBltStatus() override;
  bool IsLost() const override { return lost_.load(); }
  DisplayResult Restore() override;
  DisplayResult GetAttachedSurface(uint32_t caps, std::shared_ptr<Surface>* out) override;
  DisplayResult AddAttachedSurface(const std::shared_ptr<Surface>& surface) override;
  DisplayResult DeleteAttachedSurface(const std::shared_ptr<Surface>& surface) override;
  DisplayResult SetClipperWindow(uintptr_t window) override;

  // For the device and the display.
  PixelLayout Layout() const { return layout_; }
  int Width() const { return static_cast<int>(desc_.width); }
  int Height() const { return static_cast<int>(desc_.height); }
  int Pitch() const { return desc_.pitch; }
  uint8_t* Bits() { return pixels_.data(); }
  const uint8_t* Bits() const { return pixels_.data(); }
  bool IsLocked() const { return locked_.load(); }
  uintptr_t ClipperWindow() const { return clipperWindow_; }
  SoftSurface* DepthBuffer() const { return depth_.get(); }
  // Surfaces outside system memory lose their memory with the display.
  void Lose();
  // Called after anything wrote the pixels (drawing, blits, fills, unlock).
  void MarkChanged() { ++contentVersion_; }
  // The picture as 32-bit texels; 16-bit pictures are converted into a cache that is
  // rebuilt after each change.
  TextureView SamplingView();
  // Joins a front surface and its back buffer into a flip chain.
  void AttachBackBuffer(const std::shared_ptr<SoftSurface>& back);
  void AttachMipLevel(const std::shared_ptr<SoftSurface>& next);

 private:
  SoftSurface(std::shared_ptr<SurfacePool> pool, SurfaceDesc desc, PixelLayout layout);
  bool InVideoMemory() const { return (desc_.caps & kSurfaceSystemMemory) == 0; }
  bool IsPrimary() const { return (desc_.caps & kSurfacePrimary) != 0; }
  // Validates the common preconditions of writes into this surface.
  DisplayResult CheckWritable(FaultSite site);
  DisplayResult CopyArea(const SurfaceRect& dst, SoftSurface& src, const SurfaceRect& srcArea);
  void NoteScreenChange(const SurfaceRect& area);

  std::shared_ptr<SurfacePool> pool_;
  SurfaceDesc desc_;
  PixelLayout layout_;
  std::vector<uint8_t> pixels_;
  std::atomic<bool> locked_{false};
  std::atomic<bool> lost_{false};
  std::atomic<uint64_t> contentVersion_{1};
  uintptr_t clipperWindow_ = 0;
  uint64_t modeGeneration_ = 0;  // the display mode the surface was made under
  std::shared_ptr<SoftSurface> backBuffer_;  // front surface of a flip chain only
  std::shared_ptr<SoftSurface> depth_;
  std::shared_ptr<SoftSurface> nextMip_;
  std::mutex cacheMutex_;
  std::vector<uint32_t> samplingCache_;
  uint64_t cacheVersion_ = 0;
};

}  // namespace platform::soft
