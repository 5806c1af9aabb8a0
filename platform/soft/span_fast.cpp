// Fused span functions for the states 2-D drawing uses most: a clamped texture (or none)
// modulated by the vertex colour, alpha from the same product or from the texture
// factor, alpha test "alpha >= ref", source-alpha blending or plain writes, into a 32-bit
// target without depth. One loop does every stage for a pixel; the results equal the
// general span function's to the bit.
#include <algorithm>
#include <cmath>

#include "platform/soft/span_pipeline.h"
#include "platform/soft/texture_sampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define FH_WIDE_RUNS 1  // a 256-bit path for additive particle rows, picked when the processor has it
#endif

namespace platform::soft {

uint32_t PackFlatColour(const float* colour) {
  uint32_t flat = 0;
  for (int k = 0; k < 4; ++k) flat |= static_cast<uint32_t>(std::clamp(std::lrint(colour[k]), 0L, 255L)) << (8 * k);
  return flat;
}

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
  if constexpr (!Gouraud) flat = PackFlatColour(a.color);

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


#if defined(__SSE2__)
// The flat-coloured textured spans, two pixels per step with each channel in a 16-bit
// lane. Every product stays below 65536, and the rounding matches the scalar code.

inline __m128i Widen(uint32_t a, uint32_t b) {
  return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)),
                                              _mm_cvtsi32_si128(static_cast<int>(b))),
                           _mm_setzero_si128());
}

// One texture row's texels for pixels [from, to), pixel i reading column i: four at a time,
// then in pairs (a last odd pixel reads its own column twice).
template <class Finish>
inline void CopyRowTexels(const uint32_t* r0, int from, int to, __m128i alphaOr, __m128i texelOr, Finish& finish,
                          uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  int i = from;
  for (; i + 4 <= to; i += 4) {
    __m128i t = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i)), alphaOr);
    finish.Four(_mm_unpacklo_epi8(t, zero), _mm_unpackhi_epi8(t, zero), out + i);
  }
  for (; i < to; i += 2) {
    const int pair = std::min(2, to - i);
    finish.Two(_mm_or_si128(Widen(r0[i], r0[i + pair - 1]), texelOr), out + i, pair);
  }
}

// One texture row's texels for pixels [from, to), pixel i reading column i, their alpha
// byte replaced by `alphaOr`'s.
inline void CopyRowWithAlpha(const uint32_t* r0, int from, int to, uint32_t alphaOr, uint32_t* out) {
  const __m128i keep = _mm_set1_epi32(0x00FFFFFF), put = _mm_set1_epi32(static_cast<int>(alphaOr));
  int i = from;
  for (; i + 4 <= to; i += 4) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_and_si128(t, keep), put));
  }
  for (; i < to; ++i) out[i] = (r0[i] & 0x00FFFFFFu) | alphaOr;
}

// Two texture rows blended for pixels [from, to), pixel i reading columns i and i + 1:
// `down` mixes the rows, `across` the columns.
template <class Down, class Across, class Finish>
inline void BlendRowTexels(const uint32_t* r0, const uint32_t* r1, int from, int to, Down& down, Across& across,
                           Finish& finish, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  // Columns i..i + 3 blended down, two to a register; each block's first column also
  // serves as the column after the block before it.
  __m128i c01, c23;
  auto blockDown = [&](int at, __m128i* low, __m128i* high) {
    const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + at));
    const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + at));
    *low = down(_mm_unpacklo_epi8(t0, zero), _mm_unpacklo_epi8(t1, zero));
    *high = down(_mm_unpackhi_epi8(t0, zero), _mm_unpackhi_epi8(t1, zero));
  };
  int i = from;
  if (i + 4 <= to) blockDown(i, &c01, &c23);
  for (; i + 4 <= to; i += 4) {
    // Column i + 4: from the next block when there is one (its columns are all read),
    // else on its own.
    __m128i c45, c67, c4;
    const bool more = i + 8 <= to;
    if (more) {
      blockDown(i + 4, &c45, &c67);
      c4 = c45;
    } else {
      c4 = down(Widen(r0[i + 4], 0), Widen(r1[i + 4], 0));
    }
    __m128i c12 = _mm_or_si128(_mm_srli_si128(c01, 8), _mm_slli_si128(c23, 8));
    __m128i c34 = _mm_or_si128(_mm_srli_si128(c23, 8), _mm_slli_si128(c4, 8));
    finish.Four(across(c01, c12), across(c23, c34), out + i);
    if (more) c01 = c45, c23 = c67;
  }
  for (; i < to; i += 2) {
    const int pair = std::min(2, to - i);
    __m128i left = down(Widen(r0[i], r0[i + pair - 1]), Widen(r1[i], r1[i + pair - 1]));
    __m128i right = down(Widen(r0[i + 1], r0[i + pair]), Widen(r1[i + 1], r1[i + pair]));
    finish.Two(across(left, right), out + i, pair);
  }
}

// round(x * y / 255) per lane for x, y in 0..255: Mul255's (t + (t >> 8)) >> 8 with
// t = x * y + 128 equals (t * 257) >> 16 for every t below 65536, one high multiply
// instead of two shifts and an add.
inline __m128i Mul255x8(__m128i x, __m128i y) {
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

// Blends two texel pairs (left and right in each, widened to 16 bits a channel) down the
// columns by fy, then across by fx (fractions of 256); the texel in the low four lanes.
inline __m128i BlendBilinear(__m128i top, __m128i bottom, int fx, int fy) {
  __m128i column = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                                                _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy)))),
                                  8);
  const short l = static_cast<short>(256 - fx), r = static_cast<short>(fx);
  __m128i weighted = _mm_mullo_epi16(column, _mm_set_epi16(r, r, r, r, l, l, l, l));
  return _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
}

// The four texels around (u, v) blended; the texel in the low four lanes.
inline __m128i BilinearTexel(const TextureView& tv, int32_t u, int32_t v) {
  const int tx = u >> 16, ty = v >> 16;
  const int fx = (static_cast<uint32_t>(u) >> 8) & 0xFF, fy = (static_cast<uint32_t>(v) >> 8) & 0xFF;
  const int x0 = AddressTexel<kTextureAddressClamp>(tx, tv.width);
  const int x1 = AddressTexel<kTextureAddressClamp>(tx + 1, tv.width);
  const uint32_t* r0 = tv.texels + AddressTexel<kTextureAddressClamp>(ty, tv.height) * tv.pitch;
  const uint32_t* r1 = tv.texels + AddressTexel<kTextureAddressClamp>(ty + 1, tv.height) * tv.pitch;
  __m128i top = Widen(r0[x0], r0[x1]);
  __m128i bottom = Widen(r1[x0], r1[x1]);
  return BlendBilinear(top, bottom, fx, fy);
}

// BilinearTexel for coordinates whose four texels are known to lie inside the picture.
inline __m128i BilinearInside(const TextureView& tv, int32_t u, int32_t v) {
  const int fx = (static_cast<uint32_t>(u) >> 8) & 0xFF, fy = (static_cast<uint32_t>(v) >> 8) & 0xFF;
  const uint32_t* r0 = tv.texels + (v >> 16) * tv.pitch + (u >> 16);
  const __m128i zero = _mm_setzero_si128();
  __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
  __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + tv.pitch)), zero);
  return BlendBilinear(top, bottom, fx, fy);
}

inline uint32_t PointTexel(const TextureView& tv, int32_t u, int32_t v) {
  return SampleTexel<false, kTextureAddressClamp, kTextureAddressClamp>(tv, u, v);
}

// What happens to up to four texels once sampled: stage 0, alpha test, blending, store.
template <bool AlphaFromFactor, FastBlend Blend>
struct Sse2Finisher {
  __m128i colour, factorAlpha, alphaLanes, reference, full, round, storeOr;

  [[gnu::always_inline]] __m128i Shade(__m128i texels) const {
    __m128i src = Mul255x8(texels, colour);
    if constexpr (AlphaFromFactor) {
      src = _mm_or_si128(_mm_andnot_si128(alphaLanes, src), _mm_and_si128(alphaLanes, factorAlpha));
    }
    return src;
  }
  // Equal to the general blend: with a factor of one (or zero) on one side, rounding the
  // sum equals rounding the other product; packing saturates the sums at 255.
  [[gnu::always_inline]] __m128i Blended(__m128i src, __m128i dst) const {
    if constexpr (Blend == FastBlend::None) {
      return src;
    } else if constexpr (Blend == FastBlend::SourceAlpha) {
      // The sum stays below 65536, where Mul255x8's high multiply rounds as the general blend.
      __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
      __m128i t = _mm_add_epi16(
          _mm_add_epi16(_mm_mullo_epi16(src, alpha), _mm_mullo_epi16(dst, _mm_sub_epi16(full, alpha))), round);
      return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
    } else if constexpr (Blend == FastBlend::Add) {
      __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
      return _mm_add_epi16(Mul255x8(src, alpha), dst);
    } else if constexpr (Blend == FastBlend::Subtract) {
      return Mul255x8(dst, _mm_sub_epi16(full, src));
    } else {
      return Mul255x8(dst, src);
    }
  }
  // All-ones lanes for the pixels whose alpha passes the test.
  [[gnu::always_inline]] __m128i Passing(__m128i src) const {
    return _mm_cmpgt_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF), reference);
  }

  // Four pixels at out[0..3]; lo and hi hold two texels each.
  [[gnu::always_inline]] void Four(__m128i lo, __m128i hi, uint32_t* out) const {
    const __m128i zero = _mm_setzero_si128();
    __m128i srcLo = Shade(lo), srcHi = Shade(hi);
    __m128i passLo = Passing(srcLo), passHi = Passing(srcHi);
    if (_mm_movemask_epi8(_mm_or_si128(passLo, passHi)) == 0) return;
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    __m128i dstLo = _mm_unpacklo_epi8(dst, zero), dstHi = _mm_unpackhi_epi8(dst, zero);
    __m128i resLo = Blended(srcLo, dstLo), resHi = Blended(srcHi, dstHi);
    resLo = _mm_or_si128(_mm_and_si128(passLo, resLo), _mm_andnot_si128(passLo, dstLo));
    resHi = _mm_or_si128(_mm_and_si128(passHi, resHi), _mm_andnot_si128(passHi, dstHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_packus_epi16(resLo, resHi), storeOr));
  }

  // One or two pixels at out[0..count-1]; texels holds two.
  [[gnu::always_inline]] void Two(__m128i texels, uint32_t* out, int count) const {
    const __m128i zero = _mm_setzero_si128();
    __m128i src = Shade(texels);
    __m128i pass = Passing(src);
    const int bits = _mm_movemask_epi8(pass);
    const bool pass0 = (bits & 0x00FF) != 0, pass1 = count > 1 && (bits & 0xFF00) != 0;
    if (!pass0 && !pass1) return;
    __m128i dst = count > 1 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out))
                            : _mm_cvtsi32_si128(static_cast<int>(out[0]));
    __m128i packed = _mm_or_si128(_mm_packus_epi16(Blended(src, _mm_unpacklo_epi8(dst, zero)), zero), storeOr);
    if (pass0) out[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
    if (pass1) out[1] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4)));
  }
};

template <bool AlphaFromFactor, FastBlend Blend>
Sse2Finisher<AlphaFromFactor, Blend> MakeFinisher(const PixelPipeline& p, uint32_t flat) {
  return Sse2Finisher<AlphaFromFactor, Blend>{
      Widen(flat, flat),
      _mm_set1_epi16(static_cast<short>(p.textureFactor >> 24)),
      _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0),
      _mm_set1_epi16(static_cast<short>(static_cast<int>(p.fastAlphaRef) - 1)),
      _mm_set1_epi16(255),
      _mm_set1_epi16(128),
      _mm_set1_epi32(p.targetLayout == PixelLayout::X8R8G8B8 ? static_cast<int>(0xFF000000u) : 0)};
}

template <bool AlphaFromFactor, FastBlend Blend>
Sse2Finisher<AlphaFromFactor, Blend> MakeFinisher(const PixelPipeline& p, const SpanAttributes& a) {
  return MakeFinisher<AlphaFromFactor, Blend>(p, PackFlatColour(a.color));
}

// Most texel columns one stretched row may blend down in advance; rows reading more (a
// picture shrunk to under half its width) sample pixel by pixel instead.
constexpr int kStretchedColumns = 2 * kSpanChunk + 2;

// The weights of four neighbouring pixels along u, as (256 - f, f) per pixel with f the
// fraction's 8 bits: `left01` holds 256 - f of pixels 0 and 1 in four lanes each, and so on.
struct AcrossWeights {
  __m128i left01, right01, left23, right23;
};

inline AcrossWeights WeightsOfFour(__m128i u) {
  const __m128i f = _mm_and_si128(_mm_srli_epi32(u, 8), _mm_set1_epi32(0xFF));
  const __m128i pairs = _mm_unpacklo_epi16(_mm_packs_epi32(f, f), _mm_packs_epi32(f, f));  // f0 f0 f1 f1 ...
  const __m128i full = _mm_set1_epi16(256);
  const __m128i right01 = _mm_unpacklo_epi32(pairs, pairs), right23 = _mm_unpackhi_epi32(pairs, pairs);
  return {_mm_sub_epi16(full, right01), right01, _mm_sub_epi16(full, right23), right23};
}

// A bilinear row whose v stays the same from pixel to pixel (a picture drawn upright,
// stretched or shrunk along x, at any v): every pixel reads the same two texture rows with
// the same weight down, so each texel column is blended down once, into `columns`, and
// each pixel then only blends its two columns across. Pixels whose columns need clamping
// (past the picture's sides) sample on their own. False, with nothing drawn, when the row
// reads too many columns for the buffer.
template <class Finish>
bool BlendStretchedRow(const TextureView& tv, const Finish& finish, __m128i texelOr, int32_t u0, int32_t du,
                       int32_t v0, int n, uint32_t* out) {
  auto coordinate = [&](int i) {
    return static_cast<int32_t>(static_cast<uint32_t>(u0) + static_cast<uint32_t>(du) * static_cast<uint32_t>(i));
  };
  const int firstColumn = coordinate(0) >> 16, lastColumn = coordinate(n - 1) >> 16;
  // The columns any pixel reads without clamping: [low, high], inside the picture.
  const int low = std::max(0, std::min(firstColumn, lastColumn));
  const int high = std::min(tv.width - 1, std::max(firstColumn, lastColumn) + 1);
  if (high - low + 1 > kStretchedColumns) return false;

  // Each column down as four 16-bit channels: columns[4 * (c - low)] for column c.
  alignas(16) uint16_t columns[4 * (kStretchedColumns + 4)];
  const uint32_t fy = (static_cast<uint32_t>(v0) >> 8) & 0xFF;
  const int ty = v0 >> 16;
  const uint32_t* top = tv.texels + AddressTexel<kTextureAddressClamp>(ty, tv.height) * tv.pitch;
  const uint32_t* bottom = tv.texels + AddressTexel<kTextureAddressClamp>(ty + 1, tv.height) * tv.pitch;
  const __m128i wy0 = _mm_set1_epi16(static_cast<short>(256 - fy)), wy1 = _mm_set1_epi16(static_cast<short>(fy));
  auto down = [&](__m128i upper, __m128i lower) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, wy0), _mm_mullo_epi16(lower, wy1)), 8);
  };
  const __m128i zero = _mm_setzero_si128();
  int c = low;
  for (; c + 4 <= high + 1; c += 4) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + c));
    __m128i* to = reinterpret_cast<__m128i*>(columns + 4 * (c - low));
    _mm_storeu_si128(to, down(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero)));
    _mm_storeu_si128(to + 1, down(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero)));
  }
  for (; c <= high; ++c) {
    const __m128i column = down(Widen(top[c], 0), Widen(bottom[c], 0));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(columns + 4 * (c - low)), column);
  }

  // Pixel i blends columns tx and tx + 1, a 16-byte load from the buffer when both lie in
  // the picture. Columns change monotonically along the row, so four pixels are all inside
  // when the first and the last are.
  const auto columnsInside = static_cast<uint32_t>(tv.width - 1);
  auto inside = [&](int i) { return static_cast<uint32_t>(coordinate(i) >> 16) < columnsInside; };
  auto pair = [&](int i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + 4 * ((coordinate(i) >> 16) - low)));
  };
  auto across = [&](__m128i p, __m128i q, __m128i left, __m128i right) {
    const __m128i lefts = _mm_unpacklo_epi64(p, q), rights = _mm_unpackhi_epi64(p, q);
    return _mm_or_si128(
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lefts, left), _mm_mullo_epi16(rights, right)), 8), texelOr);
  };
  const bool rowsInside = static_cast<uint32_t>(ty) < static_cast<uint32_t>(tv.height - 1);
  auto alone = [&](int i) {
    const int32_t u = coordinate(i);
    return rowsInside && inside(i) ? BilinearInside(tv, u, v0) : BilinearTexel(tv, u, v0);
  };
  __m128i u = _mm_setr_epi32(coordinate(0), coordinate(1), coordinate(2), coordinate(3));
  const __m128i step4 = _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(du) * 4u));
  int i = 0;
  for (; i + 4 <= n; i += 4, u = _mm_add_epi32(u, step4)) {
    if (inside(i) && inside(i + 3)) {
      const AcrossWeights w = WeightsOfFour(u);
      finish.Four(across(pair(i), pair(i + 1), w.left01, w.right01),
                  across(pair(i + 2), pair(i + 3), w.left23, w.right23), out + i);
    } else {
      finish.Two(_mm_or_si128(_mm_unpacklo_epi64(alone(i), alone(i + 1)), texelOr), out + i, 2);
      finish.Two(_mm_or_si128(_mm_unpacklo_epi64(alone(i + 2), alone(i + 3)), texelOr), out + i + 2, 2);
    }
  }
  for (; i < n; i += 2) {
    const int count = std::min(2, n - i);
    finish.Two(_mm_or_si128(_mm_unpacklo_epi64(alone(i), alone(i + count - 1)), texelOr), out + i, count);
  }
  return true;
}

// The point-sampled counterpart of BlendStretchedRow: one texture row, each pixel reading
// the column its u falls in, clamped into the picture.
template <class Finish>
void CopyStretchedRow(const TextureView& tv, const Finish& finish, __m128i texelOr, int32_t u0, int32_t du,
                      int32_t v0, int n, uint32_t* out) {
  const uint32_t* row = tv.texels + AddressTexel<kTextureAddressClamp>(v0 >> 16, tv.height) * tv.pitch;
  auto texel = [&](int i) {
    const auto u = static_cast<int32_t>(static_cast<uint32_t>(u0) + static_cast<uint32_t>(du) * static_cast<uint32_t>(i));
    return static_cast<int>(row[AddressTexel<kTextureAddressClamp>(u >> 16, tv.width)]);
  };
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i t = _mm_setr_epi32(texel(i), texel(i + 1), texel(i + 2), texel(i + 3));
    finish.Four(_mm_or_si128(_mm_unpacklo_epi8(t, zero), texelOr), _mm_or_si128(_mm_unpackhi_epi8(t, zero), texelOr),
                out + i);
  }
  for (; i < n; i += 2) {
    const int count = std::min(2, n - i);
    const auto a = static_cast<uint32_t>(texel(i)), b = static_cast<uint32_t>(texel(i + count - 1));
    finish.Two(_mm_or_si128(Widen(a, b), texelOr), out + i, count);
  }
}

// Untextured, one colour: fills and blended rectangles.
template <bool AlphaFromFactor, FastBlend Blend>
void FlatSpanSse2(const PixelPipeline& p, const SpanMode&, int y, int x0, int x1, const SpanAttributes& a) {
  const auto finish = MakeFinisher<AlphaFromFactor, Blend>(p, a);
  const __m128i white = _mm_set1_epi16(255);  // no texture reads as opaque white
  uint32_t* row = reinterpret_cast<uint32_t*>(p.target + static_cast<size_t>(y) * p.targetPitch);
  int x = x0;
  for (; x + 4 <= x1; x += 4) finish.Four(white, white, row + x);
  for (; x < x1; x += 2) finish.Two(white, row + x, std::min(2, x1 - x));
}

template <bool Linear, bool AlphaFromFactor, FastBlend Blend>
void FusedSpanSse2(const PixelPipeline& p, const SpanMode& m, int y, int x0, int x1, const SpanAttributes& a) {
  alignas(16) int32_t u[kSpanChunk + 1], v[kSpanChunk + 1];
  const TextureView& tv = p.texture;
  const __m128i texelOr = Widen(tv.alphaOr, tv.alphaOr);
  const uint32_t flat = PackFlatColour(a.color);
  const auto finish = MakeFinisher<AlphaFromFactor, Blend>(p, flat);
  // Opaque pictures in white with a fixed alpha (backgrounds): on the texel grid their rows
  // are copied, alpha replaced, as modulating by white changes no texel.
  bool copies = false;
  if constexpr (AlphaFromFactor && Blend == FastBlend::None) {
    copies = flat == 0xFFFFFFFFu && (p.textureFactor >> 24) >= p.fastAlphaRef;
  }
  const uint32_t copyOr =
      (p.textureFactor & 0xFF000000u) | (p.targetLayout == PixelLayout::X8R8G8B8 ? 0xFF000000u : 0u);
  uint32_t* row = reinterpret_cast<uint32_t*>(p.target + static_cast<size_t>(y) * p.targetPitch);

  for (int cx = x0; cx < x1; cx += kSpanChunk) {
    const int n = std::min(kSpanChunk, x1 - cx);
    uint32_t* out = row + cx;
    // Pictures drawn unscaled and unrotated read one texel per pixel along a row with the
    // same weights everywhere: exactly on the texel grid the weights are zero and the
    // texels are copied; moved by a fraction of a pixel, each column of two texels serves
    // two neighbouring pixels.
    int32_t u0 = 0, du = 0, v0 = 0, dv = 0;
    const bool stepped = AffineTexelSteps(p, m, a, static_cast<float>(cx - x0), n, &u0, &du, &v0, &dv);
    if (stepped && du == 0x10000 && dv == 0) {
      const int tx0 = u0 >> 16, ty = v0 >> 16;
      const uint32_t fx = (static_cast<uint32_t>(u0) >> 8) & 0xFF, fy = (static_cast<uint32_t>(v0) >> 8) & 0xFF;
      const bool onGrid = !Linear || (fx == 0 && fy == 0);
      // Rows outside the picture clamp to its edge rows; columns that need clamping (at
      // most the first and the last) go through the general sampler.
      const uint32_t* top = tv.texels + AddressTexel<kTextureAddressClamp>(ty, tv.height) * tv.pitch;
      const uint32_t* bottom = tv.texels + AddressTexel<kTextureAddressClamp>(ty + 1, tv.height) * tv.pitch;
      const int columnsNeeded = onGrid ? 1 : 2;
      // Pixels [first, last) read columns inside the picture.
      const int first = std::clamp(-tx0, 0, n);
      const int last = std::clamp(tv.width - columnsNeeded + 1 - tx0, first, n);
      auto edges = [&](int from, int to) {
        for (int i = from; i < to; i += 2) {
          const int count = std::min(2, to - i);
          const int32_t ua = u0 + i * 0x10000, ub = u0 + (i + count - 1) * 0x10000;
          __m128i texels = onGrid ? Widen(PointTexel(tv, ua, v0), PointTexel(tv, ub, v0))
                                  : _mm_unpacklo_epi64(BilinearTexel(tv, ua, v0), BilinearTexel(tv, ub, v0));
          finish.Two(_mm_or_si128(texels, texelOr), out + i, count);
        }
      };
      const uint32_t* r0 = top + tx0;
      const uint32_t* r1 = bottom + tx0;
      if (onGrid) {
        edges(0, first);
        if (copies) CopyRowWithAlpha(r0, first, last, copyOr, out);
        else CopyRowTexels(r0, first, last, _mm_set1_epi32(static_cast<int>(tv.alphaOr)), texelOr, finish, out);
        edges(last, n);
        continue;
      }
      const __m128i wy0 = _mm_set1_epi16(static_cast<short>(256 - fy)), wy1 = _mm_set1_epi16(static_cast<short>(fy));
      const __m128i wx0 = _mm_set1_epi16(static_cast<short>(256 - fx)), wx1 = _mm_set1_epi16(static_cast<short>(fx));
      auto down = [&](__m128i upper, __m128i lower) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, wy0), _mm_mullo_epi16(lower, wy1)), 8);
      };
      auto across = [&](__m128i left, __m128i right) {
        return _mm_or_si128(
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, wx0), _mm_mullo_epi16(right, wx1)), 8), texelOr);
      };
      // Columns c..c + 3 blended down, two to a register.
      auto fourDown = [&](int c, __m128i* c01, __m128i* c23) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + c));
        *c01 = down(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero));
        *c23 = down(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero));
      };
      auto middle = [](__m128i c01, __m128i c23) {
        return _mm_or_si128(_mm_srli_si128(c01, 8), _mm_slli_si128(c23, 8));
      };
      // A picture between pixels reads one column past its side at its first or last
      // pixel, which then blends its side column with itself. Such an end takes a block of
      // four of its own, the side column doubled, so that the blocks in between line up.
      const bool leftBlock = tx0 == -1 && tv.width >= 4 && n >= 4;
      const bool rightBlock = tx0 + n == tv.width && tv.width >= 4 && n >= (leftBlock ? 8 : 4);
      int from = first, to = last;
      if (leftBlock) {
        // Pixels 0..3 read columns (0, 0), (0, 1), (1, 2), (2, 3).
        __m128i c01, c23;
        fourDown(0, &c01, &c23);
        finish.Four(across(_mm_unpacklo_epi64(c01, c01), c01), across(middle(c01, c23), c23), out);
        from = 4;
      } else {
        edges(0, first);
      }
      if (rightBlock) {
        // The last four pixels read columns (w-4, w-3), (w-3, w-2), (w-2, w-1), (w-1, w-1).
        __m128i c01, c23;
        fourDown(tv.width - 4, &c01, &c23);
        finish.Four(across(c01, middle(c01, c23)), across(c23, _mm_unpackhi_epi64(c23, c23)), out + n - 4);
        to = n - 4;
      }
      // Pixel i reads texel columns i and i + 1; both stay below `last` + 1, inside the row.
      BlendRowTexels(r0, r1, from, to, down, across, finish, out);
      if (!rightBlock) edges(last, n);
      continue;
    }
    if (stepped && dv == 0) {
      if constexpr (Linear) {
        if (BlendStretchedRow(tv, finish, texelOr, u0, du, v0, n, out)) continue;
      } else {
        CopyStretchedRow(tv, finish, texelOr, u0, du, v0, n, out);
        continue;
      }
    }

    TexelCoordinates(p, m, a, static_cast<float>(cx - x0), n, u, v);
    u[n] = u[n - 1], v[n] = v[n - 1];  // an odd count pairs its last pixel with itself
    for (int i = 0; i < n; i += 2) {
      __m128i texels;
      if constexpr (Linear) {
        // Most pixels of a scaled or turned picture have their four texels inside it.
        auto sample = [&](int k) {
          const bool inside = static_cast<uint32_t>(u[k] >> 16) < static_cast<uint32_t>(tv.width - 1) &&
                              static_cast<uint32_t>(v[k] >> 16) < static_cast<uint32_t>(tv.height - 1);
          return inside ? BilinearInside(tv, u[k], v[k]) : BilinearTexel(tv, u[k], v[k]);
        };
        texels = _mm_unpacklo_epi64(sample(i), sample(i + 1));
      } else {
        texels = Widen(PointTexel(tv, u[i], v[i]), PointTexel(tv, u[i + 1], v[i + 1]));
      }
      finish.Two(_mm_or_si128(texels, texelOr), out + i, std::min(2, n - i));
    }
  }
}
#endif

template <int Tex, bool Gouraud, bool AlphaFromFactor>
SpanFunction PickBlend(FastBlend blend) {
#if defined(__SSE2__)
  if constexpr (Tex == 0 && !Gouraud) {
    switch (blend) {
      case FastBlend::None: return &FlatSpanSse2<AlphaFromFactor, FastBlend::None>;
      case FastBlend::SourceAlpha: return &FlatSpanSse2<AlphaFromFactor, FastBlend::SourceAlpha>;
      case FastBlend::Add: return &FlatSpanSse2<AlphaFromFactor, FastBlend::Add>;
      case FastBlend::Subtract: return &FlatSpanSse2<AlphaFromFactor, FastBlend::Subtract>;
      case FastBlend::Multiply: return &FlatSpanSse2<AlphaFromFactor, FastBlend::Multiply>;
    }
  }
  if constexpr (Tex != 0 && !Gouraud) {
    constexpr bool kLinear = Tex == 2;
    switch (blend) {
      case FastBlend::None: return &FusedSpanSse2<kLinear, AlphaFromFactor, FastBlend::None>;
      case FastBlend::SourceAlpha: return &FusedSpanSse2<kLinear, AlphaFromFactor, FastBlend::SourceAlpha>;
      case FastBlend::Add: return &FusedSpanSse2<kLinear, AlphaFromFactor, FastBlend::Add>;
      case FastBlend::Subtract: return &FusedSpanSse2<kLinear, AlphaFromFactor, FastBlend::Subtract>;
      case FastBlend::Multiply: return &FusedSpanSse2<kLinear, AlphaFromFactor, FastBlend::Multiply>;
    }
  }
#endif
  // The scalar fused spans know source-alpha blending only.
  switch (blend) {
    case FastBlend::None: return &FusedSpan<Tex, Gouraud, AlphaFromFactor, false>;
    case FastBlend::SourceAlpha: return &FusedSpan<Tex, Gouraud, AlphaFromFactor, true>;
    default: return nullptr;
  }
}

template <int Tex, bool Gouraud>
SpanFunction PickAlpha(bool fromFactor, FastBlend blend) {
  return fromFactor ? PickBlend<Tex, Gouraud, true>(blend) : PickBlend<Tex, Gouraud, false>(blend);
}

template <int Tex>
SpanFunction PickColour(bool gouraud, bool fromFactor, FastBlend blend) {
  return gouraud ? PickAlpha<Tex, true>(fromFactor, blend) : PickAlpha<Tex, false>(fromFactor, blend);
}

}  // namespace

SpanFunction FastSpanFunction(const PixelPipeline& p, const SpanMode& m) {
  if (!p.fastEligible || m.perspective) return nullptr;
  const bool fromFactor = p.fastAlphaFromFactor;
  if (!p.textured) return PickColour<0>(m.gouraud, fromFactor, p.fastBlend);
  if (m.linear) return PickColour<2>(m.gouraud, fromFactor, p.fastBlend);
  return PickColour<1>(m.gouraud, fromFactor, p.fastBlend);
}


// Bound spans --------------------------------------------------------------------------------

#if defined(__SSE2__)
namespace {

// The texels of columns [first, first + count) of one texture row, each column clamped into
// the picture as the clamp addressing does; straight from the picture when no column needs
// clamping, else copied into `scratch`.
[[gnu::noinline]] const uint32_t* ClampedColumnsCopy(const uint32_t* row, int width, int first, int count,
                                                     uint32_t* scratch) {
  for (int k = 0; k < count; ++k) scratch[k] = row[AddressTexel<kTextureAddressClamp>(first + k, width)];
  return scratch;
}
// Inline: every run asks twice, and nearly always gets a pointer into the picture.
[[gnu::always_inline]] inline const uint32_t* ClampedColumns(const uint32_t* row, const uint32_t* paddedRow,
                                                             int width, int first, int count, uint32_t* scratch) {
  if (first >= 0 && first + count <= width) return row + first;
  if (paddedRow && first >= -1 && first + count <= width + 1) return paddedRow + first + 1;
  return ClampedColumnsCopy(row, width, first, count, scratch);
}

// A run reading one texel per pixel along a texture row: the weights of the four texels are
// the same for every pixel, and each column blended down serves two neighbouring pixels.
template <bool Linear, bool AlphaFromFactor, FastBlend Blend>
[[gnu::always_inline]] inline void DrawUnitStepRun(const PixelPipeline& p, const Sse2Finisher<AlphaFromFactor, Blend>& finish, const TexelRun& run,
                     uint32_t* out) {
  const TextureView& tv = p.texture;
  const __m128i texelOr = Widen(tv.alphaOr, tv.alphaOr);
  const int ty = run.v0 >> 16;
  const int topRow = AddressTexel<kTextureAddressClamp>(ty, tv.height);
  const int bottomRow = AddressTexel<kTextureAddressClamp>(ty + 1, tv.height);
  const uint32_t* top = tv.texels + topRow * tv.pitch;
  const uint32_t* bottom = tv.texels + bottomRow * tv.pitch;
  const TextureView& padded = p.edgePadded;
  const uint32_t* paddedTop = padded.texels ? padded.texels + topRow * padded.pitch : nullptr;
  const uint32_t* paddedBottom = padded.texels ? padded.texels + bottomRow * padded.pitch : nullptr;
  const uint32_t fx = (static_cast<uint32_t>(run.u0) >> 8) & 0xFF, fy = (static_cast<uint32_t>(run.v0) >> 8) & 0xFF;
  const __m128i wy0 = _mm_set1_epi16(static_cast<short>(256 - fy)), wy1 = _mm_set1_epi16(static_cast<short>(fy));
  const __m128i wx0 = _mm_set1_epi16(static_cast<short>(256 - fx)), wx1 = _mm_set1_epi16(static_cast<short>(fx));
  auto down = [&](__m128i upper, __m128i lower) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, wy0), _mm_mullo_epi16(lower, wy1)), 8);
  };
  auto across = [&](__m128i left, __m128i right) {
    return _mm_or_si128(_mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, wx0), _mm_mullo_epi16(right, wx1)), 8),
                        texelOr);
  };
  alignas(16) uint32_t scratchTop[kSpanChunk + 1], scratchBottom[kSpanChunk + 1];
  const int n = run.x1 - run.x0;
  const int firstColumn = run.u0 >> 16;
  for (int block = 0; block < n; block += kSpanChunk) {
    const int count = std::min(kSpanChunk, n - block);
    uint32_t* o = out + block;
    if constexpr (!Linear) {
      const uint32_t* r0 = ClampedColumns(top, paddedTop, tv.width, firstColumn + block, count, scratchTop);
      CopyRowTexels(r0, 0, count, _mm_set1_epi32(static_cast<int>(tv.alphaOr)), texelOr, finish, o);
    } else {
      // Pixel i blends columns i and i + 1.
      const uint32_t* r0 = ClampedColumns(top, paddedTop, tv.width, firstColumn + block, count + 1, scratchTop);
      const uint32_t* r1 = ClampedColumns(bottom, paddedBottom, tv.width, firstColumn + block, count + 1, scratchBottom);
      BlendRowTexels(r0, r1, 0, count, down, across, finish, o);
    }
  }
}

}  // namespace

template <bool Linear, bool AlphaFromFactor, FastBlend Blend>
void DrawBoundRun(const BoundSpans& bound, int y, const TexelRun& run) {
  const PixelPipeline& p = *bound.pipeline_;
  const auto finish = MakeFinisher<AlphaFromFactor, Blend>(p, bound.colour_);
  uint32_t* out = reinterpret_cast<uint32_t*>(p.target + static_cast<size_t>(y) * p.targetPitch) + run.x0;
  if (run.du == 0x10000 && run.dv == 0) {
    DrawUnitStepRun<Linear>(p, finish, run, out);
    return;
  }
  const TextureView& tv = p.texture;
  const __m128i texelOr = Widen(tv.alphaOr, tv.alphaOr);
  const int n = run.x1 - run.x0;
  if (run.dv == 0) {
    if constexpr (Linear) {
      if (BlendStretchedRow(tv, finish, texelOr, run.u0, run.du, run.v0, n, out)) return;
    } else {
      CopyStretchedRow(tv, finish, texelOr, run.u0, run.du, run.v0, n, out);
      return;
    }
  }
  // Turned (or shrunk a lot): every pixel samples on its own.
  auto coordinate = [](int32_t start, int32_t step, int i) {
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(step) * static_cast<uint32_t>(i));
  };
  auto texels = [&](int i, int j) {
    const int32_t ui = coordinate(run.u0, run.du, i), vi = coordinate(run.v0, run.dv, i);
    const int32_t uj = coordinate(run.u0, run.du, j), vj = coordinate(run.v0, run.dv, j);
    if constexpr (Linear) {
      auto sample = [&](int32_t u, int32_t v) {
        const bool inside = static_cast<uint32_t>(u >> 16) < static_cast<uint32_t>(tv.width - 1) &&
                            static_cast<uint32_t>(v >> 16) < static_cast<uint32_t>(tv.height - 1);
        return inside ? BilinearInside(tv, u, v) : BilinearTexel(tv, u, v);
      };
      return _mm_or_si128(_mm_unpacklo_epi64(sample(ui, vi), sample(uj, vj)), texelOr);
    } else {
      return _mm_or_si128(Widen(PointTexel(tv, ui, vi), PointTexel(tv, uj, vj)), texelOr);
    }
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) finish.Four(texels(i, i + 1), texels(i + 2, i + 3), out + i);
  for (; i < n; i += 2) {
    const int pair = std::min(2, n - i);
    finish.Two(texels(i, i + pair - 1), out + i, pair);
  }
}

// Stage 0, blending and, when `tested`, the alpha test for two pixels (texels and target
// widened to 16 bits a channel).
template <bool AlphaFromFactor, FastBlend Blend>
[[gnu::always_inline]] inline __m128i ShadePair(const Sse2Finisher<AlphaFromFactor, Blend>& finish, bool tested,
                                                __m128i texels, __m128i target) {
  const __m128i src = finish.Shade(texels);
  const __m128i result = finish.Blended(src, target);
  if (!tested) return result;
  const __m128i pass = finish.Passing(src);
  return _mm_or_si128(_mm_and_si128(pass, result), _mm_andnot_si128(pass, target));
}

// Four pixels at o, two texels in each of lo and hi.
template <bool AlphaFromFactor, FastBlend Blend>
[[gnu::always_inline]] inline void FinishFour(const Sse2Finisher<AlphaFromFactor, Blend>& finish, bool tested,
                                              __m128i lo, __m128i hi, uint32_t* o) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o));
  const __m128i result = _mm_packus_epi16(ShadePair(finish, tested, lo, _mm_unpacklo_epi8(dst, zero)),
                                          ShadePair(finish, tested, hi, _mm_unpackhi_epi8(dst, zero)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_or_si128(result, finish.storeOr));
}

// Two pixels at o, or one when `count` is 1.
template <bool AlphaFromFactor, FastBlend Blend>
[[gnu::always_inline]] inline void FinishTwo(const Sse2Finisher<AlphaFromFactor, Blend>& finish, bool tested,
                                             __m128i pair, uint32_t* o, int count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i dst = count > 1 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(o))
                                : _mm_cvtsi32_si128(static_cast<int>(*o));
  const __m128i result = _mm_or_si128(
      _mm_packus_epi16(ShadePair(finish, tested, pair, _mm_unpacklo_epi8(dst, zero)), zero), finish.storeOr);
  if (count > 1) _mm_storel_epi64(reinterpret_cast<__m128i*>(o), result);
  else *o = static_cast<uint32_t>(_mm_cvtsi128_si32(result));
}

// Up to eight pixels of a run reading one texel per pixel from two rows of the edge-padded
// picture whose rows reach at least eight texels past the run's first column (see
// SoftDevice::PadTextureEdges): the columns are loaded four at a time and blended down once
// each, and the pixels are finished four or two at a time, each group stored whole.
// Without `tested` the alpha test is left out: the caller knows it changes nothing.
template <bool AlphaFromFactor, FastBlend Blend, class Down, class Across>
[[gnu::always_inline]] inline void ShortBlendedRun(const Sse2Finisher<AlphaFromFactor, Blend>& finish, bool tested,
                                                   const uint32_t* r0, const uint32_t* r1, int n, Down& down,
                                                   Across& across, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0));
  const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1));
  const __m128i c01 = down(_mm_unpacklo_epi8(t0, zero), _mm_unpacklo_epi8(t1, zero));
  const __m128i c23 = down(_mm_unpackhi_epi8(t0, zero), _mm_unpackhi_epi8(t1, zero));
  // Each pixel pair blends its two columns with the next two.
  auto next = [](__m128i pair, __m128i following) __attribute__((always_inline)) {
    return _mm_or_si128(_mm_srli_si128(pair, 8), _mm_slli_si128(following, 8));
  };
  const __m128i p01 = across(c01, next(c01, c23));
  if (n <= 3) {
    FinishTwo(finish, tested, p01, out, n);
    if (n == 3) FinishTwo(finish, tested, across(c23, next(c23, zero)), out + 2, 1);
    return;
  }
  // Pixel 3 reads column 4 too.
  const __m128i t2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 4));
  const __m128i t3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 4));
  const __m128i c45 = down(_mm_unpacklo_epi8(t2, zero), _mm_unpacklo_epi8(t3, zero));
  FinishFour(finish, tested, p01, across(c23, next(c23, c45)), out);
  if (n == 4) return;
  const __m128i c67 = n > 5 ? down(_mm_unpackhi_epi8(t2, zero), _mm_unpackhi_epi8(t3, zero)) : zero;
  const __m128i p45 = across(c45, next(c45, c67));
  if (n <= 6) return FinishTwo(finish, tested, p45, out + 4, n - 4);
  const __m128i c8 = n > 7 ? down(Widen(r0[8], 0), Widen(r1[8], 0)) : zero;
  const __m128i p67 = across(c67, next(c67, c8));
  if (n == 7) {
    FinishTwo(finish, tested, p45, out + 4, 2);
    return FinishTwo(finish, tested, p67, out + 6, 1);
  }
  FinishFour(finish, tested, p45, p67, out + 4);
}

#if defined(FH_WIDE_RUNS)
namespace {

// Additive rows with 256-bit registers: four pixels a register, each channel in a 16-bit
// lane, the very arithmetic of ShortBlendedRun with Sse2Finisher<false, FastBlend::Add>
// lane for lane, so the pixels come out the same.
#define FH_WIDE [[gnu::target("avx2"), gnu::always_inline]] inline

// Four texels widened to 16 bits a channel.
FH_WIDE __m256i WideTexels(const uint32_t* texels) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels)));
}

// round(x * y / 255) per lane, as Mul255x8.
FH_WIDE __m256i WideMul255(__m256i x, __m256i y) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(x, y), _mm256_set1_epi16(128)),
                            _mm256_set1_epi16(257));
}

// The target's pixels [0, count) for count 1..4, widened; the lanes past them are zero.
FH_WIDE __m256i WideTarget(const uint32_t* out, int count) {
  __m128i dst;
  if (count >= 4) dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  else if (count == 3)
    dst = _mm_insert_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), static_cast<int>(out[2]), 2);
  else if (count == 2) dst = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out));
  else dst = _mm_cvtsi32_si128(static_cast<int>(out[0]));
  return _mm256_cvtepu8_epi16(dst);
}

// Stores pixels [0, count) of `pixels` (four packed), count 1..4.
FH_WIDE void StoreWide(__m128i pixels, uint32_t* out, int count) {
  if (count >= 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pixels);
    return;
  }
  if (count == 1) {
    out[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(pixels));
    return;
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), pixels);
  if (count == 3) out[2] = static_cast<uint32_t>(_mm_extract_epi32(pixels, 2));
}

struct WideWeights {
  __m256i wy0, wy1, wx0, wx1;
};

// Pixels [0, count) (count 1..4) reading columns k and k + 1 of rows r0 and r1, shaded by
// `colour` and added to the target by their alpha.
FH_WIDE void WideAddFour(const uint32_t* r0, const uint32_t* r1, const WideWeights& w, __m256i colour,
                         __m256i texelOr, __m128i storeOr, uint32_t* out, int count) {
  const __m256i left = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(WideTexels(r0), w.wy0), _mm256_mullo_epi16(WideTexels(r1), w.wy1)), 8);
  const __m256i right = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(WideTexels(r0 + 1), w.wy0), _mm256_mullo_epi16(WideTexels(r1 + 1), w.wy1)),
      8);
  const __m256i texels = _mm256_or_si256(
      _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(left, w.wx0), _mm256_mullo_epi16(right, w.wx1)), 8),
      texelOr);
  const __m256i src = WideMul255(texels, colour);
  const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(src, 0xFF), 0xFF);
  const __m256i sum = _mm256_add_epi16(WideMul255(src, alpha), WideTarget(out, count));
  // Packing works within each 128-bit half: pixels 0-1 land in the low quarter, 2-3 in the third.
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(sum, sum), 0x08);
  StoreWide(_mm_or_si128(_mm256_castsi256_si128(packed), storeOr), out, count);
}

// The rows of DrawBoundRuns' usual particle (bilinear, one texel per pixel, no alpha test,
// additive) from the first on while they are short and inside the edge padding, as its
// SSE2 loop draws them; answers how many it drew.
[[gnu::target("avx2")]] int DrawAddRunsWide(const PixelPipeline& p, uint32_t colour, const RowRun* runs, int count) {
  const TextureView& tv = p.texture;
  const TextureView& padded = p.edgePadded;
  const __m256i colourLanes = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(colour)));
  const __m256i texelOr = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(tv.alphaOr)));
  const __m128i storeOr =
      _mm_set1_epi32(p.targetLayout == PixelLayout::X8R8G8B8 ? static_cast<int>(0xFF000000u) : 0);
  const __m256i none = _mm256_setzero_si256();
  WideWeights w{none, none, none, none};
  uint32_t lastFx = 0x100, lastFy = 0x100;
  int i = 0;
  for (; i < count; ++i) {
    const RowRun& r = runs[i];
    const int n = r.x1 - r.x0;
    const int column = r.u0 >> 16;
    if (n > 8 || column < -1 || column + 10 > padded.pitch) break;
    const int ty = r.v0 >> 16;
    const uint32_t* r0 = padded.texels + AddressTexel<kTextureAddressClamp>(ty, tv.height) * padded.pitch + column + 1;
    const uint32_t* r1 =
        padded.texels + AddressTexel<kTextureAddressClamp>(ty + 1, tv.height) * padded.pitch + column + 1;
    uint32_t* out = reinterpret_cast<uint32_t*>(p.target + static_cast<size_t>(r.y) * p.targetPitch) + r.x0;
    const uint32_t fx = (static_cast<uint32_t>(r.u0) >> 8) & 0xFF, fy = (static_cast<uint32_t>(r.v0) >> 8) & 0xFF;
    if (fy != lastFy) {
      lastFy = fy;
      w.wy0 = _mm256_set1_epi16(static_cast<short>(256 - fy)), w.wy1 = _mm256_set1_epi16(static_cast<short>(fy));
    }
    if (fx != lastFx) {
      lastFx = fx;
      w.wx0 = _mm256_set1_epi16(static_cast<short>(256 - fx)), w.wx1 = _mm256_set1_epi16(static_cast<short>(fx));
    }
    if (n <= 0) continue;
    WideAddFour(r0, r1, w, colourLanes, texelOr, storeOr, out, n);
    if (n > 4) WideAddFour(r0 + 4, r1 + 4, w, colourLanes, texelOr, storeOr, out + 4, n - 4);
  }
  return i;
}
#undef FH_WIDE

bool wideRunsAllowed = true;

bool HasWideRuns() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has && wideRunsAllowed;
}

}  // namespace

void AllowWideRuns(bool allowed) { wideRunsAllowed = allowed; }
#else
void AllowWideRuns(bool) {}
#endif

// A sprite's rows. Runs of about one texel per pixel along a texture row (its picture
// drawn unscaled, or off by a rounding) read each row's texels straight from the
// edge-padded picture; anything else goes run by run through DrawBoundRun.
template <bool Linear, bool AlphaFromFactor, FastBlend Blend>
void DrawBoundRuns(const BoundSpans& bound, const RowRun* runs, int count) {
  const int32_t du = bound.u_.delta, dv = bound.v_.delta;
  const PixelPipeline& p = *bound.pipeline_;
  const TextureView& tv = p.texture;
  const TextureView& padded = p.edgePadded;
  // Pixel k of a run reads u0 + k du = (u0 + k drift) + k texels: while the first part
  // keeps its texel and weight (all but its lowest byte, which sampling never reads), the
  // pixels read one texel each along the row with the same weights.
  // In 64 bits: a step of almost -2^15 texels (a run of two pixels from one end of the
  // fixed-point range to the other) would pass the lowest 32-bit number.
  const int64_t drift = static_cast<int64_t>(du) - 0x10000;
  if (dv != 0 || drift <= -256 || drift >= 256 || !padded.texels) {
    for (int i = 0; i < count; ++i) {
      const RowRun& r = runs[i];
      DrawBoundRun<Linear, AlphaFromFactor, Blend>(bound, r.y, TexelRun{r.x0, r.x1, r.u0, du, r.v0, dv});
    }
    return;
  }
  const auto finish = MakeFinisher<AlphaFromFactor, Blend>(p, bound.colour_);
  const __m128i texelOr = Widen(tv.alphaOr, tv.alphaOr);
  const __m128i alphaOr = _mm_set1_epi32(static_cast<int>(tv.alphaOr));
  // Pixels failing "alpha >= 1" have alpha 0: added, or blended by their alpha, they leave
  // the target as it was (an unused alpha byte is 0xFF already), so that test can go.
  const bool tested =
      p.fastAlphaRef > 1 || (p.fastAlphaRef == 1 && Blend != FastBlend::Add && Blend != FastBlend::SourceAlpha);
  // Pixels [x0, x1) of row y reading from u0 on, one texel per pixel.
  auto unitStep = [&](int y, int x0, int x1, int32_t u0, int32_t v0) {
    const int n = x1 - x0;
    const int column = u0 >> 16;
    // Pixel k reads columns column + k and, filtered, the next one: all inside the padding
    // (columns -1 to pitch - 2, those past the picture repeating its edge).
    if (column < -1 || column + n + 2 > padded.pitch) {
      DrawBoundRun<Linear, AlphaFromFactor, Blend>(bound, y, TexelRun{x0, x1, u0, 0x10000, v0, 0});
      return;
    }
    const int ty = v0 >> 16;
    const uint32_t* r0 = padded.texels + AddressTexel<kTextureAddressClamp>(ty, tv.height) * padded.pitch + column + 1;
    uint32_t* out = reinterpret_cast<uint32_t*>(p.target + static_cast<size_t>(y) * p.targetPitch) + x0;
    if constexpr (!Linear) {
      CopyRowTexels(r0, 0, n, alphaOr, texelOr, finish, out);
    } else {
      const uint32_t* r1 =
          padded.texels + AddressTexel<kTextureAddressClamp>(ty + 1, tv.height) * padded.pitch + column + 1;
      const uint32_t fx = (static_cast<uint32_t>(u0) >> 8) & 0xFF, fy = (static_cast<uint32_t>(v0) >> 8) & 0xFF;
      const __m128i wy0 = _mm_set1_epi16(static_cast<short>(256 - fy)), wy1 = _mm_set1_epi16(static_cast<short>(fy));
      const __m128i wx0 = _mm_set1_epi16(static_cast<short>(256 - fx)), wx1 = _mm_set1_epi16(static_cast<short>(fx));
      auto down = [&](__m128i upper, __m128i lower) __attribute__((always_inline)) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, wy0), _mm_mullo_epi16(lower, wy1)), 8);
      };
      auto across = [&](__m128i left, __m128i right) __attribute__((always_inline)) {
        return _mm_or_si128(
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, wx0), _mm_mullo_epi16(right, wx1)), 8), texelOr);
      };
      if (n <= 8 && column + 10 <= padded.pitch) {
        ShortBlendedRun(finish, tested, r0, r1, n, down, across, out);
        return;
      }
      BlendRowTexels(r0, r1, 0, n, down, across, finish, out);
    }
  };
  if constexpr (Linear) {
    // The usual particle: short rows read on the texel grid's own step. Their weights are
    // mostly the same from row to row, so they are spread into lanes only when they change.
    if (drift == 0) {
      uint32_t lastFx = 0x100, lastFy = 0x100;
      __m128i wx0 = _mm_setzero_si128(), wx1 = wx0, wy0 = wx0, wy1 = wx0;
      auto down = [&](__m128i upper, __m128i lower) __attribute__((always_inline)) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, wy0), _mm_mullo_epi16(lower, wy1)), 8);
      };
      auto across = [&](__m128i left, __m128i right) __attribute__((always_inline)) {
        return _mm_or_si128(
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, wx0), _mm_mullo_epi16(right, wx1)), 8), texelOr);
      };
#if defined(FH_WIDE_RUNS)
      if constexpr (Blend == FastBlend::Add && !AlphaFromFactor) {
        if (!tested && HasWideRuns()) {
          // Rows the wide loop leaves go one at a time the usual way.
          for (int i = 0; i < count; ++i) {
            i += DrawAddRunsWide(p, bound.colour_, runs + i, count - i);
            if (i < count) unitStep(runs[i].y, runs[i].x0, runs[i].x1, runs[i].u0, runs[i].v0);
          }
          return;
        }
      }
#endif
      for (int i = 0; i < count; ++i) {
        const RowRun& r = runs[i];
        const int n = r.x1 - r.x0;
        const int column = r.u0 >> 16;
        if (n > 8 || column < -1 || column + 10 > padded.pitch) {
          unitStep(r.y, r.x0, r.x1, r.u0, r.v0);
          continue;
        }
        const int ty = r.v0 >> 16;
        const uint32_t* r0 =
            padded.texels + AddressTexel<kTextureAddressClamp>(ty, tv.height) * padded.pitch + column + 1;
        const uint32_t* r1 =
            padded.texels + AddressTexel<kTextureAddressClamp>(ty + 1, tv.height) * padded.pitch + column + 1;
        uint32_t* out = reinterpret_cast<uint32_t*>(p.target + static_cast<size_t>(r.y) * p.targetPitch) + r.x0;
        const uint32_t fx = (static_cast<uint32_t>(r.u0) >> 8) & 0xFF, fy = (static_cast<uint32_t>(r.v0) >> 8) & 0xFF;
        if (fy != lastFy) {
          lastFy = fy;
          wy0 = _mm_set1_epi16(static_cast<short>(256 - fy)), wy1 = _mm_set1_epi16(static_cast<short>(fy));
        }
        if (fx != lastFx) {
          lastFx = fx;
          wx0 = _mm_set1_epi16(static_cast<short>(256 - fx)), wx1 = _mm_set1_epi16(static_cast<short>(fx));
        }
        ShortBlendedRun(finish, tested, r0, r1, n, down, across, out);
      }
      return;
    }
  }
  for (int i = 0; i < count; ++i) {
    const RowRun& r = runs[i];
    if (drift == 0) {
      unitStep(r.y, r.x0, r.x1, r.u0, r.v0);
      continue;
    }
    // Cut the run where the drifting part moves on to the next weight (at most one step a
    // pixel, as the drift is below 256).
    int from = r.x0;
    uint32_t start = static_cast<uint32_t>(r.u0), drifted = start;
    for (int x = r.x0 + 1; x < r.x1; ++x) {
      const uint32_t next = drifted + static_cast<uint32_t>(drift);
      if ((next >> 8) != (drifted >> 8)) {
        unitStep(r.y, from, x, static_cast<int32_t>(start), r.v0);
        from = x;
        start = next + static_cast<uint32_t>(x - r.x0) * 0x10000u;
      }
      drifted = next;
    }
    unitStep(r.y, from, r.x1, static_cast<int32_t>(start), r.v0);
  }
}

namespace {

// The run and the runs function of one set of states.
struct BoundDrawers {
  void (*run)(const BoundSpans&, int, const TexelRun&);
  void (*runs)(const BoundSpans&, const RowRun*, int);
};

template <bool Linear, bool AlphaFromFactor, FastBlend Blend>
constexpr BoundDrawers kDrawers{&DrawBoundRun<Linear, AlphaFromFactor, Blend>,
                                &DrawBoundRuns<Linear, AlphaFromFactor, Blend>};

template <bool Linear, bool AlphaFromFactor>
BoundDrawers PickBoundBlend(FastBlend blend) {
  switch (blend) {
    case FastBlend::None: return kDrawers<Linear, AlphaFromFactor, FastBlend::None>;
    case FastBlend::SourceAlpha: return kDrawers<Linear, AlphaFromFactor, FastBlend::SourceAlpha>;
    case FastBlend::Add: return kDrawers<Linear, AlphaFromFactor, FastBlend::Add>;
    case FastBlend::Subtract: return kDrawers<Linear, AlphaFromFactor, FastBlend::Subtract>;
    case FastBlend::Multiply: return kDrawers<Linear, AlphaFromFactor, FastBlend::Multiply>;
  }
  return {};
}

}  // namespace
#endif

bool BoundSpans::Bind(const PixelPipeline& p, const SpanMode& m, const float* colour, float ds, float dt) {
  draw_ = nullptr;
  drawRuns_ = nullptr;
#if defined(__SSE2__)
  // Exactly the states FastSpanFunction gives a vectorised textured span.
  if (!p.fastEligible || !p.textured || m.perspective || m.gouraud) return false;
  BoundDrawers drawers;
  if (m.linear) {
    drawers = p.fastAlphaFromFactor ? PickBoundBlend<true, true>(p.fastBlend) : PickBoundBlend<true, false>(p.fastBlend);
  } else {
    drawers = p.fastAlphaFromFactor ? PickBoundBlend<false, true>(p.fastBlend) : PickBoundBlend<false, false>(p.fastBlend);
  }
  draw_ = drawers.run;
  drawRuns_ = drawers.runs;
#else
  (void)p, (void)m;
#endif
  pipeline_ = &p;
  const float bias = m.linear ? 0.5f : 0.0f;
  u_.Bind(ds, static_cast<float>(p.texture.width), bias);
  v_.Bind(dt, static_cast<float>(p.texture.height), bias);
  colour_ = PackFlatColour(colour);
  return draw_ != nullptr;
}

}  // namespace platform::soft
