// Texel fetches with the three addressing modes and the two filters, on 16.16
// fixed-point texel coordinates. Header-only so the span functions inline them.
#pragma once

#include <cstdint>

#include "platform/api/device_3d.h"
#include "platform/soft/soft_surface.h"

namespace platform::soft {

template <uint32_t Address>
inline int AddressTexel(int t, int size) {
  if constexpr (Address == kTextureAddressWrap) {
    int m = t % size;
    return m < 0 ? m + size : m;
  } else if constexpr (Address == kTextureAddressMirror) {
    int period = 2 * size;
    int m = t % period;
    if (m < 0) m += period;
    return m < size ? m : period - 1 - m;
  } else {
    return t < 0 ? 0 : (t >= size ? size - 1 : t);
  }
}

// (a * (256 - f) + b * f) / 256 on all four channels at once, f in 0..255: the red/blue
// and alpha/green pairs each fit one 32-bit lane pair without carrying into each other.
inline uint32_t LerpArgb(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t g = 256 - f;
  uint32_t rb = (((a & 0x00FF00FF) * g + (b & 0x00FF00FF) * f) >> 8) & 0x00FF00FF;
  uint32_t ag = ((((a >> 8) & 0x00FF00FF) * g + ((b >> 8) & 0x00FF00FF) * f) >> 8) & 0x00FF00FF;
  return rb | (ag << 8);
}

template <bool Linear, uint32_t AddressU, uint32_t AddressV>
inline uint32_t SampleTexel(const TextureView& tv, int32_t u, int32_t v) {
  int tx = u >> 16, ty = v >> 16;  // arithmetic shift: floor
  if constexpr (!Linear) {
    int x = AddressTexel<AddressU>(tx, tv.width), y = AddressTexel<AddressV>(ty, tv.height);
    return tv.texels[y * tv.pitch + x] | tv.alphaOr;
  } else {
    uint32_t fx = (static_cast<uint32_t>(u) >> 8) & 0xFF, fy = (static_cast<uint32_t>(v) >> 8) & 0xFF;
    int x0 = AddressTexel<AddressU>(tx, tv.width), x1 = AddressTexel<AddressU>(tx + 1, tv.width);
    int y0 = AddressTexel<AddressV>(ty, tv.height), y1 = AddressTexel<AddressV>(ty + 1, tv.height);
    const uint32_t* r0 = tv.texels + y0 * tv.pitch;
    const uint32_t* r1 = tv.texels + y1 * tv.pitch;
    // Columns first, then across: the vectorised spans round in the same order.
    uint32_t left = LerpArgb(r0[x0], r1[x0], fy);
    uint32_t right = LerpArgb(r0[x1], r1[x1], fy);
    return LerpArgb(left, right, fx) | tv.alphaOr;
  }
}

}  // namespace platform::soft
