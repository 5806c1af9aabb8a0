#include "platform/api/texture_utility.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

int Shift(uint32_t mask) { return mask ? __builtin_ctz(mask) : 0; }

// `value` (0..255) scaled into `mask`, rounded.
uint32_t ToMask(uint32_t mask, uint32_t value) {
  if (!mask) return 0;
  const uint32_t max = mask >> Shift(mask);
  return ((value * max + 127) / 255) << Shift(mask);
}

uint32_t FromMask(uint32_t mask, uint32_t raw) {
  if (!mask) return 255;
  const uint32_t max = mask >> Shift(mask);
  return (((raw & mask) >> Shift(mask)) * 255 + max / 2) / max;
}

uint32_t BoxFilter(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  uint32_t out = 0;
  for (int k = 0; k < 32; k += 8) {
    uint32_t sum = ((a >> k) & 255) + ((b >> k) & 255) + ((c >> k) & 255) + ((d >> k) & 255);
    out |= ((sum + 2) / 4) << k;
  }
  return out;
}

DisplayResult WriteLevel(Surface& surface, const std::vector<uint32_t>& argb, uint32_t width, uint32_t height) {
  const SurfaceDesc desc = surface.GetDesc();
  if (width > desc.width || height > desc.height) return kDisplayInvalidRect;
  const uint32_t bytes = desc.format.bitCount / 8;
  if (bytes != 2 && bytes != 4) return kDisplayInvalidPixelFormat;
  SurfaceRect area{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  LockedArea locked;
  if (DisplayResult r = surface.Lock(&area, &locked, kBlitWait); r != kDisplayOk) return r;
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch;
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t raw = PackColorForFormat(desc.format, argb[static_cast<size_t>(y) * width + x]);
      if (bytes == 4) {
        std::memcpy(row + 4 * x, &raw, 4);
      } else {
        uint16_t v = static_cast<uint16_t>(raw);
        std::memcpy(row + 2 * x, &v, 2);
      }
    }
  }
  return surface.Unlock();
}

}  // namespace

uint32_t PackColorForFormat(const PixelFormat& f, uint32_t c) {
  uint32_t raw = ToMask(f.redMask, (c >> 16) & 255) | ToMask(f.greenMask, (c >> 8) & 255) | ToMask(f.blueMask, c & 255);
  if (HasAlpha(f)) raw |= ToMask(f.alphaMask, c >> 24);
  return raw;
}

uint32_t UnpackColorFromFormat(const PixelFormat& f, uint32_t raw) {
  return (HasAlpha(f) ? FromMask(f.alphaMask, raw) : 255) << 24 | FromMask(f.redMask, raw) << 16 |
         FromMask(f.greenMask, raw) << 8 | FromMask(f.blueMask, raw);
}

DisplayResult CreateTextureSurface(DisplayDriver& driver, uint32_t width, uint32_t height, const PixelFormat& format,
                                   uint32_t mipLevels, bool systemMemory, SurfacePtr* out) {
  SurfaceRequest request;
  request.caps = kSurfaceTexture;
  if (systemMemory) request.caps |= kSurfaceSystemMemory;
  if (mipLevels) request.caps |= kSurfaceMipmap;
  request.width = width;
  request.height = height;
  request.hasFormat = true;
  request.format = format;
  request.mipLevels = mipLevels == kAllMipLevels ? 0 : mipLevels;
  return driver.CreateSurface(request, out);
}

DisplayResult LoadTextureFromArgb(Surface& surface, const uint32_t* pixels, uint32_t width, uint32_t height,
                                  uint32_t pitchBytes) {
  if (!pixels || width == 0 || height == 0 || pitchBytes < width * 4) return kDisplayInvalidArgument;
  std::vector<uint32_t> level(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    std::memcpy(&level[static_cast<size_t>(y) * width], reinterpret_cast<const uint8_t*>(pixels) + y * pitchBytes,
                width * 4);
  }
  Surface* target = &surface;
  SurfacePtr holder;  // keeps the current smaller level alive
  while (true) {
    if (DisplayResult r = WriteLevel(*target, level, width, height); r != kDisplayOk) return r;
    SurfacePtr next;
    if (target->GetAttachedSurface(kSurfaceMipmap, &next) != kDisplayOk || !next) return kDisplayOk;
    // The next level: each texel the average of a 2x2 block (edges repeat on odd sizes).
    const uint32_t w = std::max(1u, width / 2), h = std::max(1u, height / 2);
    std::vector<uint32_t> smaller(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) {
        const uint32_t x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
        const uint32_t y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        smaller[static_cast<size_t>(y) * w + x] = BoxFilter(level[y0 * width + x0], level[y0 * width + x1],
                                                            level[y1 * width + x0], level[y1 * width + x1]);
      }
    }
    level.swap(smaller);
    width = w;
    height = h;
    holder = std::move(next);
    target = holder.get();
  }
}

}  // namespace platform
