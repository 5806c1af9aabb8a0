#include "platform/api/pixel_format.h"

namespace platform {

PixelLayout LayoutOf(const PixelFormat& f) {
  using namespace pixel_formats;
  if (f.flags & kPixelDepth) {
    if (f.bitCount == 16) return PixelLayout::Depth16;
    if (f.bitCount == 32) return PixelLayout::Depth32;
    return PixelLayout::Unknown;
  }
  // Compare the fields that define storage; the alpha flag without a mask means none.
  auto same = [&](const PixelFormat& k) {
    return f.bitCount == k.bitCount && f.redMask == k.redMask && f.greenMask == k.greenMask &&
           f.blueMask == k.blueMask && (HasAlpha(f) ? f.alphaMask : 0) == k.alphaMask;
  };
  if (same(kA8R8G8B8)) return PixelLayout::A8R8G8B8;
  if (same(kX8R8G8B8)) return PixelLayout::X8R8G8B8;
  if (same(kR5G6B5)) return PixelLayout::R5G6B5;
  if (same(kA4R4G4B4)) return PixelLayout::A4R4G4B4;
  if (same(kA1R5G5B5)) return PixelLayout::A1R5G5B5;
  if (same(kX1R5G5B5)) return PixelLayout::X1R5G5B5;
  return PixelLayout::Unknown;
}

int BytesPerPixel(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::A8R8G8B8:
    case PixelLayout::X8R8G8B8:
    case PixelLayout::Depth32: return 4;
    case PixelLayout::R5G6B5:
    case PixelLayout::A4R4G4B4:
    case PixelLayout::A1R5G5B5:
    case PixelLayout::X1R5G5B5:
    case PixelLayout::Depth16: return 2;
    case PixelLayout::Unknown: break;
  }
  return 0;
}

}  // namespace platform
