// Comparing the sprite raster's pixels with those of a sprite's two triangles.
//
// The raster covers the same pixels as the triangles, but finds a row's texel coordinates
// once for the whole row where the triangles start each half afresh at the diagonal. Right
// of the diagonal a coordinate can then sit a few 1/65536ths of a texel away: a bilinear
// weight one 1/256th apart, which moves a filtered channel by 1; a modulated colour and a
// blend with the texel's alpha can carry that to 2 (kBilinearTolerance). A nearest texel
// changes only where a pixel's centre lies on a texel boundary, where either texel is as
// right as the other: callers excuse those pixels. Anything else (a pixel drawn by one and
// not the other, another texel) is a fault.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace soft_test {

constexpr int kBilinearTolerance = 2;

struct PixelDifference {
  int differing = 0;  // pixels not equal
  int largest = 0;    // the largest difference of a channel
  int firstAt = -1;   // index of the first pixel not equal
};

// Pixels of `a` and `b` compared, those marked in `excused` (when given) left out.
inline PixelDifference ComparePixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                     const std::vector<bool>* excused = nullptr) {
  PixelDifference d;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i] || (excused && i < excused->size() && (*excused)[i])) continue;
    if (d.differing++ == 0) d.firstAt = static_cast<int>(i);
    for (int shift = 0; shift < 32; shift += 8) {
      const int channel = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
      if (channel > d.largest) d.largest = channel;
    }
  }
  return d;
}

}  // namespace soft_test
