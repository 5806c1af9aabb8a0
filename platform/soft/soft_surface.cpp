#include "platform/soft/soft_surface.h"

#include <algorithm>
#include <cstring>

#include "platform/soft/pixel_convert.h"

namespace platform::soft {

namespace {

SurfaceRect Whole(const SurfaceDesc& d) {
  return SurfaceRect{0, 0, static_cast<int32_t>(d.width), static_cast<int32_t>(d.height)};
}

SurfaceRect Intersect(const SurfaceRect& a, const SurfaceRect& b) {
  return SurfaceRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
}

bool Contains(const SurfaceRect& outer, const SurfaceRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

DisplayResult SoftSurface::Create(const std::shared_ptr<SurfacePool>& pool, SurfaceDesc desc,
                                  std::shared_ptr<SoftSurface>* out) {
  PixelLayout layout = LayoutOf(desc.format);
  int bpp = BytesPerPixel(layout);
  if (bpp == 0) return kDisplayInvalidPixelFormat;
  if (desc.width == 0 || desc.height == 0 || desc.width > 8192 || desc.height > 8192) {
    return kDisplayInvalidArgument;
  }
  desc.pitch = static_cast<int32_t>((desc.width * bpp + 3) & ~3u);
  desc.mipLevels = std::max<uint32_t>(desc.mipLevels, 1);
  uint64_t bytes = static_cast<uint64_t>(desc.pitch) * desc.height;
  if ((desc.caps & kSurfaceSystemMemory) == 0) {
    if (!pool->ReserveVideoMemory(bytes)) return kDisplayOutOfVideoMemory;
    desc.caps |= kSurfaceVideoMemory;
  }
  std::shared_ptr<SoftSurface> s(new SoftSurface(pool, desc, layout));
  s->pixels_.assign(bytes, 0);
  pool->Register(s);
  *out = std::move(s);
  return kDisplayOk;
}

SoftSurface::SoftSurface(std::shared_ptr<SurfacePool> pool, SurfaceDesc desc, PixelLayout layout)
    : pool_(std::move(pool)), desc_(desc), layout_(layout), modeGeneration_(pool_->ModeGeneration()) {}

SoftSurface::~SoftSurface() {
  if (InVideoMemory()) pool_->ReleaseVideoMemory(static_cast<uint64_t>(desc_.pitch) * desc_.height);
}

DisplayResult SoftSurface::CheckWritable(FaultSite site) {
  if (DisplayResult fault = pool_->Faults().Take(site); fault != kDisplayOk) return fault;
  if (lost_) return kDisplaySurfaceLost;
  if (locked_) return kDisplaySurfaceBusy;
  return kDisplayOk;
}

void SoftSurface::NoteScreenChange(const SurfaceRect& area) {
  MarkChanged();
  if (IsPrimary()) pool_->NotePresented(area);
}

DisplayResult SoftSurface::Lock(const SurfaceRect* area, LockedArea* out, uint32_t) {
  if (!out) return kDisplayInvalidArgument;
  if (DisplayResult fault = pool_->Faults().Take(FaultSite::Lock); fault != kDisplayOk) return fault;
  if (lost_) return kDisplaySurfaceLost;
  SurfaceRect r = area ? *area : Whole(desc_);
  if (r.IsEmpty() || !Contains(Whole(desc_), r)) return kDisplayInvalidRect;
  bool expected = false;
  if (!locked_.compare_exchange_strong(expected, true)) return kDisplaySurfaceBusy;
  out->bits = pixels_.data() + static_cast<size_t>(r.top) * desc_.pitch +
              static_cast<size_t>(r.left) * BytesPerPixel(layout_);
  out->pitch = desc_.pitch;
  return kDisplayOk;
}

DisplayResult SoftSurface::Unlock() {
  bool expected = true;
  if (!locked_.compare_exchange_strong(expected, false)) return kDisplayNotLocked;
  NoteScreenChange(Whole(desc_));
  return kDisplayOk;
}

DisplayResult SoftSurface::Fill(const SurfaceRect* area, uint32_t raw, uint32_t) {
  if (DisplayResult r = CheckWritable(FaultSite::Blit); r != kDisplayOk) return r;
  SurfaceRect r = Intersect(area ? *area : Whole(desc_), Whole(desc_));
  if (r.IsEmpty()) return kDisplayOk;
  int bpp = BytesPerPixel(layout_);
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* row = pixels_.data() + static_cast<size_t>(y) * desc_.pitch;
    if (bpp == 4) {
      uint32_t* p = reinterpret_cast<uint32_t*>(row) + r.left;
      std::fill(p, p + r.Width(), raw);
    } else {
      uint16_t* p = reinterpret_cast<uint16_t*>(row) + r.left;
      std::fill(p, p + r.Width(), static_cast<uint16_t>(raw));
    }
  }
  NoteScreenChange(r);
  return kDisplayOk;
}

DisplayResult SoftSurface::CopyArea(const SurfaceRect& dst, SoftSurface& src, const SurfaceRect& s) {
  // Clip the destination; each kept pixel samples the source at its centre's position.
  SurfaceRect d = Intersect(dst, Whole(desc_));
  if (d.IsEmpty()) return kDisplayOk;
  const int dw = dst.Width(), dh = dst.Height(), sw = s.Width(), sh = s.Height();
  const int dstBpp = BytesPerPixel(layout_), srcBpp = BytesPerPixel(src.layout_);
  const bool raw = dstBpp == srcBpp;

  // A copy within one surface reads from a snapshot so overlapping areas stay intact.
  std::vector<uint8_t> snapshot;
  const uint8_t* srcBits = src.pixels_.data();
  if (&src == this) {
    snapshot = pixels_;
    srcBits = snapshot.data();
  }

  std::vector<int> columns(static_cast<size_t>(d.Width()));
  for (int x = d.left; x < d.right; ++x) {
    columns[x - d.left] = s.left + static_cast<int>((static_cast<int64_t>(x - dst.left) * 2 + 1) * sw / (2 * dw));
  }
  std::vector<uint32_t> argb(static_cast<size_t>(d.Width()));
  for (int y = d.top; y < d.bottom; ++y) {
    int sy = s.top + static_cast<int>((static_cast<int64_t>(y - dst.top) * 2 + 1) * sh / (2 * dh));
    const uint8_t* srow = srcBits + static_cast<size_t>(sy) * src.desc_.pitch;
    uint8_t* drow = pixels_.data() + static_cast<size_t>(y) * desc_.pitch + static_cast<size_t>(d.left) * dstBpp;
    if (raw && sw == dw) {
      std::memmove(drow, srow + static_cast<size_t>(columns[0]) * srcBpp, static_cast<size_t>(d.Width()) * dstBpp);
    } else if (raw) {
      for (int i = 0; i < d.Width(); ++i) {
        std::memcpy(drow + i * dstBpp, srow + static_cast<size_t>(columns[i]) * srcBpp, dstBpp);
      }
    } else {
      for (int i = 0; i < d.Width(); ++i) {
        argb[i] = ReadPixelArgb(src.layout_, srow + static_cast<size_t>(columns[i]) * srcBpp);
      }
      RowFromArgb(layout_, argb.data(), drow, d.Width());
    }
  }
  NoteScreenChange(d);
  return kDisplayOk;
}

DisplayResult SoftSurface::Blit(const SurfaceRect* dstArea, Surface* source, const SurfaceRect* srcArea,
                                uint32_t) {
  if (!source) return kDisplayInvalidArgument;
  if (DisplayResult r = CheckWritable(FaultSite::Blit); r != kDisplayOk) return r;
  auto* src = dynamic_cast<SoftSurface*>(source);
  if (!src) return kDisplayInvalidArgument;
  if (src->lost_) return kDisplaySurfaceLost;
  if (src != this && src->locked_) return kDisplaySurfaceBusy;
  auto isDepth = [](PixelLayout l) { return l == PixelLayout::Depth16 || l == PixelLayout::Depth32; };
  if ((isDepth(src->layout_) || isDepth(layout_)) && src->layout_ != layout_) return kDisplayInvalidPixelFormat;
  SurfaceRect s = srcArea ? *srcArea : Whole(src->desc_);
  SurfaceRect d = dstArea ? *dstArea : Whole(desc_);
  if (s.IsEmpty() || d.IsEmpty() || !Contains(Whole(src->desc_), s)) return kDisplayInvalidRect;
  return CopyArea(d, *src, s);
}

DisplayResult SoftSurface::BlitFast(int32_t x, int32_t y, Surface* source, const SurfaceRect* srcArea,
                                    uint32_t flags) {
  if (!source) return kDisplayInvalidArgument;
  SurfaceDesc sd = source->GetDesc();
  SurfaceRect s = srcArea ? *srcArea : SurfaceRect{0, 0, static_cast<int32_t>(sd.width), static_cast<int32_t>(sd.height)};
  SurfaceRect d{x, y, x + s.Width(), y + s.Height()};
  return Blit(&d, source, &s, flags);
}

DisplayResult SoftSurface::Flip(uint32_t) {
  if (DisplayResult fault = pool_->Faults().Take(FaultSite::Flip); fault != kDisplayOk) return fault;
  if (!backBuffer_) return kDisplayNotFound;
  if (lost_ || backBuffer_->lost_) return kDisplaySurfaceLost;
  if (locked_ || backBuffer_->locked_) return kDisplaySurfaceBusy;
  pixels_.swap(backBuffer_->pixels_);
  backBuffer_->MarkChanged();
  NoteScreenChange(Whole(desc_));
  return kDisplayOk;
}

DisplayResult SoftSurface::GetFlipStatus() {
  if (DisplayResult fault = pool_->Faults().Take(FaultSite::FlipStatus); fault != kDisplayOk) return fault;
  return lost_ ? kDisplaySurfaceLost : kDisplayOk;
}

DisplayResult SoftSurface::GetBltStatus() {
  if (DisplayResult fault = pool_->Faults().Take(FaultSite::BltStatus); fault != kDisplayOk) return fault;
  return lost_ ? kDisplaySurfaceLost : kDisplayOk;
}

void SoftSurface::Lose() {
  if (InVideoMemory()) lost_ = true;
}

DisplayResult SoftSurface::Restore() {
  if (DisplayResult fault = pool_->Faults().Take(FaultSite::SurfaceRestore); fault != kDisplayOk) return fault;
  if (lost_ && modeGeneration_ != pool_->ModeGeneration()) return kDisplayWrongMode;
  if (lost_.exchange(false)) {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    MarkChanged();
  }
  // A flip chain and a mip chain come back as one.
  if (backBuffer_) backBuffer_->Restore();
  if (nextMip_) nextMip_->Restore();
  return kDisplayOk;
}

DisplayResult SoftSurface::GetAttachedSurface(uint32_t caps, std::shared_ptr<Surface>* out) {
  if (!out) return kDisplayInvalidArgument;
  for (const auto& candidate : {backBuffer_, depth_, nextMip_}) {
    if (candidate && (candidate->desc_.caps & caps) == caps) {
      *out = candidate;
      return kDisplayOk;
    }
  }
  return kDisplayNotFound;
}

DisplayResult SoftSurface::AddAttachedSurface(const std::shared_ptr<Surface>& surface) {
  auto s = std::dynamic_pointer_cast<SoftSurface>(surface);
  if (!s || (s->desc_.caps & kSurfaceDepthBuffer) == 0) return kDisplayInvalidArgument;
  if (s->Width() < Width() || s->Height() < Height()) return kDisplayInvalidArgument;
  depth_ = std::move(s);
  return kDisplayOk;
}

DisplayResult SoftSurface::DeleteAttachedSurface(const std::shared_ptr<Surface>& surface) {
  if (!surface || surface != depth_) return kDisplayNotFound;
  depth_.reset();
  return kDisplayOk;
}

DisplayResult SoftSurface::SetClipperWindow(uintptr_t window) {
  clipperWindow_ = window;
  return kDisplayOk;
}

void SoftSurface::AttachBackBuffer(const std::shared_ptr<SoftSurface>& back) { backBuffer_ = back; }
void SoftSurface::AttachMipLevel(const std::shared_ptr<SoftSurface>& next) { nextMip_ = next; }

TextureView SoftSurface::SamplingView() {
  TextureView v;
  v.width = Width();
  v.height = Height();
  if (layout_ == PixelLayout::A8R8G8B8 || layout_ == PixelLayout::X8R8G8B8) {
    v.texels = reinterpret_cast<const uint32_t*>(pixels_.data());
    v.pitch = desc_.pitch / 4;
    v.alphaOr = layout_ == PixelLayout::X8R8G8B8 ? 0xFF000000u : 0;
    return v;
  }
  std::lock_guard lock(cacheMutex_);
  uint64_t version = contentVersion_.load();
  if (cacheVersion_ != version || samplingCache_.empty()) {
    samplingCache_.resize(static_cast<size_t>(Width()) * Height());
    for (int y = 0; y < Height(); ++y) {
      RowToArgb(layout_, pixels_.data() + static_cast<size_t>(y) * desc_.pitch,
                samplingCache_.data() + static_cast<size_t>(y) * Width(), Width());
    }
    cacheVersion_ = version;
  }
  v.texels = samplingCache_.data();
  v.pitch = Width();
  return v;
}

}  // namespace platform::soft
