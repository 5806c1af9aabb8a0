// Fused span functions for the states 2-D drawing uses most: a clamped texture (or none)
// modulated by the vertex colour, alpha from the same product or from the texture
// factor, alpha test "alpha >= ref", source-alpha blending or plain writes, into a 32-bit
// target without depth. One loop does every stage for a pixel; the results equal the
// general span function's to the bit.
#include <algorithm>
#include <cmath>

#include "platform/soft/span_pipeline.h"
#include "platform/soft/texture_sampler.h"

namespace platform::soft {

namespace {

// Texel times colour on the three colour channels, alpha from `alpha`.
inline uint32_t ModulateRgb(uint32_t t, uint32_t c, uint32_t alpha) {
  return alpha << 24 | Mul255((t >> 16) & 255, (c >> 16) & 255) << 16 | Mul255((t >> 8) & 255, (c >> 8) & 255) << 8 |
         Mul255(t & 255, c & 255);
}

// s x a + d x (255 - a) on all four channels, rounded like the general blend.
inline uint32_t BlendSourceAlpha(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24, ia = 255 - a;
  uint32_t rb = (s & 0x00FF00FF) * a + (d & 0x00FF00FF) * ia + 0x00800080;
  rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
  uint32_t ag = ((s >> 8) & 0x00FF00FF) * a + ((d >> 8) & 0x00FF00FF) * ia + 0x00800080;
  ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
  return rb | ag;
}

// Tex: 0 none, 1 nearest, 2 bilinear.
template <int Tex, bool Gouraud, bool AlphaFromFactor, bool Blend>
void FusedSpan(const PixelPipeline& p, const SpanMode& m, int y, int x0, int x1, const SpanAttributes& a) {
  alignas(16) int32_t u[kSpanChunk], v[kSpanChunk];
  const uint32_t alphaRef = p.fastAlphaRef;
  const uint32_t factorAlpha = p.textureFactor >> 24;
  const uint32_t storeOr = p.targetLayout == PixelLayout::X8R8G8B8 ? 0xFF000000u : 0u;
  uint32_t* row = reinterpret_cast<uint32_t*>(p.target + static_cast<size_t>(y) * p.targetPitch);

  uint32_t flat = 0;
  int32_t c[4] = {}, dc[4] = {};
  if constexpr (!Gouraud) {
    for (int k = 0; k < 4; ++k) {
      flat |= static_cast<uint32_t>(std::clamp(std::lrint(a.color[k]), 0L, 255L)) << (8 * k);
    }
  }

  for (int cx = x0; cx < x1; cx += kSpanChunk) {
    const int n = std::min(kSpanChunk, x1 - cx);
    const float offset = static_cast<float>(cx - x0);
    if constexpr (Tex != 0) TexelCoordinates(p, m, a, offset, n, u, v);
    if constexpr (Gouraud) {
      for (int k = 0; k < 4; ++k) {
        c[k] = static_cast<int32_t>(std::lrint(std::clamp(a.color[k] + a.dcolor[k] * offset, -1.0f, 256.0f) * 65536.0f));
        dc[k] = static_cast<int32_t>(std::lrint(std::clamp(a.dcolor[k], -256.0f, 256.0f) * 65536.0f));
      }
    }
    uint32_t* out = row + cx;
    for (int i = 0; i < n; ++i) {
      uint32_t colour;
      if constexpr (Gouraud) {
        colour = 0;
        for (int k = 0; k < 4; ++k) {
          colour |= static_cast<uint32_t>(std::clamp((c[k] + dc[k] * i + 0x8000) >> 16, 0, 255)) << (8 * k);
        }
      } else {
        colour = flat;
      }
      uint32_t texel;
      if constexpr (Tex == 0) texel = 0xFFFFFFFFu;
      else texel = SampleTexel<Tex == 2, kTextureAddressClamp, kTextureAddressClamp>(p.texture, u[i], v[i]);
      uint32_t alpha = AlphaFromFactor ? factorAlpha : Mul255(texel >> 24, colour >> 24);
      if (alpha < alphaRef) continue;
      uint32_t src = ModulateRgb(texel, colour, alpha);
      if constexpr (Blend) src = BlendSourceAlpha(src, out[i]);
      out[i] = src | storeOr;
    }
  }
}

template <int Tex, bool Gouraud, bool AlphaFromFactor>
SpanFunction PickBlend(bool blend) {
  return blend ? &FusedSpan<Tex, Gouraud, AlphaFromFactor, true> : &FusedSpan<Tex, Gouraud, AlphaFromFactor, false>;
}

template <int Tex, bool Gouraud>
SpanFunction PickAlpha(bool fromFactor, bool blend) {
  return fromFactor ? PickBlend<Tex, Gouraud, true>(blend) : PickBlend<Tex, Gouraud, false>(blend);
}

template <int Tex>
SpanFunction PickColour(bool gouraud, bool fromFactor, bool blend) {
  return gouraud ? PickAlpha<Tex, true>(fromFactor, blend) : PickAlpha<Tex, false>(fromFactor, blend);
}

}  // namespace

SpanFunction FastSpanFunction(const PixelPipeline& p, const SpanMode& m) {
  if (!p.fastEligible || m.perspective) return nullptr;
  const bool fromFactor = p.fastAlphaFromFactor;
  if (!p.textured) return PickColour<0>(m.gouraud, fromFactor, p.blend);
  if (m.linear) return PickColour<2>(m.gouraud, fromFactor, p.blend);
  return PickColour<1>(m.gouraud, fromFactor, p.blend);
}

}  // namespace platform::soft
