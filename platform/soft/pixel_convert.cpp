#include "platform/soft/pixel_convert.h"

#include <cstring>

namespace platform::soft {

namespace {

inline uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }
inline uint32_t Expand4(uint32_t v) { return v * 17; }

inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t Unpack16(PixelLayout layout, uint32_t v) {
  switch (layout) {
    case PixelLayout::R5G6B5:
      return 0xFF000000u | Expand5(v >> 11) << 16 | Expand6((v >> 5) & 0x3F) << 8 | Expand5(v & 0x1F);
    case PixelLayout::A4R4G4B4:
      return Expand4(v >> 12) << 24 | Expand4((v >> 8) & 0xF) << 16 | Expand4((v >> 4) & 0xF) << 8 |
             Expand4(v & 0xF);
    case PixelLayout::A1R5G5B5:
    case PixelLayout::X1R5G5B5: {
      uint32_t a = (layout == PixelLayout::X1R5G5B5 || (v & 0x8000)) ? 0xFF000000u : 0;
      return a | Expand5((v >> 10) & 0x1F) << 16 | Expand5((v >> 5) & 0x1F) << 8 | Expand5(v & 0x1F);
    }
    default: return 0;
  }
}

}  // namespace

uint32_t PackArgb(PixelLayout layout, uint32_t c) {
  uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  switch (layout) {
    case PixelLayout::A8R8G8B8: return c;
    case PixelLayout::X8R8G8B8: return c | 0xFF000000u;
    case PixelLayout::R5G6B5: return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    case PixelLayout::A4R4G4B4: return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4);
    case PixelLayout::A1R5G5B5: return (a >= 128 ? 0x8000u : 0u) | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    case PixelLayout::X1R5G5B5: return 0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    default: return 0;
  }
}

uint32_t ReadPixelArgb(PixelLayout layout, const uint8_t* p) {
  switch (layout) {
    case PixelLayout::A8R8G8B8: return Load32(p);
    case PixelLayout::X8R8G8B8: return Load32(p) | 0xFF000000u;
    case PixelLayout::R5G6B5:
    case PixelLayout::A4R4G4B4:
    case PixelLayout::A1R5G5B5:
    case PixelLayout::X1R5G5B5: return Unpack16(layout, Load16(p));
    default: return 0;
  }
}

void WritePixelArgb(PixelLayout layout, uint8_t* p, uint32_t argb) {
  uint32_t raw = PackArgb(layout, argb);
  if (BytesPerPixel(layout) == 4) {
    std::memcpy(p, &raw, 4);
  } else if (BytesPerPixel(layout) == 2) {
    uint16_t v = static_cast<uint16_t>(raw);
    std::memcpy(p, &v, 2);
  }
}

void RowToArgb(PixelLayout layout, const uint8_t* src, uint32_t* dst, int count) {
  switch (layout) {
    case PixelLayout::A8R8G8B8: std::memcpy(dst, src, static_cast<size_t>(count) * 4); return;
    case PixelLayout::X8R8G8B8:
      for (int i = 0; i < count; ++i) dst[i] = Load32(src + 4 * i) | 0xFF000000u;
      return;
    default:
      for (int i = 0; i < count; ++i) dst[i] = Unpack16(layout, Load16(src + 2 * i));
      return;
  }
}

void RowFromArgb(PixelLayout layout, const uint32_t* src, uint8_t* dst, int count) {
  switch (layout) {
    case PixelLayout::A8R8G8B8: std::memcpy(dst, src, static_cast<size_t>(count) * 4); return;
    case PixelLayout::X8R8G8B8:
      for (int i = 0; i < count; ++i) {
        uint32_t v = src[i] | 0xFF000000u;
        std::memcpy(dst + 4 * i, &v, 4);
      }
      return;
    default:
      for (int i = 0; i < count; ++i) {
        uint16_t v = static_cast<uint16_t>(PackArgb(layout, src[i]));
        std::memcpy(dst + 2 * i, &v, 2);
      }
      return;
  }
}

}  // namespace platform::soft
