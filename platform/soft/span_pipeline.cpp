#include "platform/soft/span_pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/soft/pixel_convert.h"
#include "platform/soft/texture_sampler.h"

namespace platform::soft {

namespace {

bool ComparePasses(uint32_t func, uint32_t value, uint32_t reference) {
  switch (func) {
    case kCompareNever: return false;
    case kCompareLess: return value < reference;
    case kCompareEqual: return value == reference;
    case kCompareLessEqual: return value <= reference;
    case kCompareGreater: return value > reference;
    case kCompareNotEqual: return value != reference;
    case kCompareGreaterEqual: return value >= reference;
    default: return true;
  }
}

bool IsPlainArg(uint32_t arg, uint32_t which) { return arg == which; }
bool IsDiffuseArg(uint32_t arg) { return arg == kTextureArgDiffuse || arg == kTextureArgCurrent; }

// Texture coordinates along one axis ------------------------------------------------------

float ReduceCoordinate(float c, float size, uint32_t address) {
  if (!std::isfinite(c)) return 0.0f;
  if (address == kTextureAddressClamp) return std::clamp(c, -2.0f, size + 2.0f);
  float period = address == kTextureAddressWrap ? size : 2.0f * size;
  return c - std::floor(c / period) * period;
}

int32_t ToFixed(float c) { return static_cast<int32_t>(std::lrint(c * 65536.0f)); }

// The 16.16 start and step of one axis when every value of the run fits; false otherwise.
bool AffineAxisFixed(float start, float step, int n, float size, float bias, uint32_t address, int32_t* first,
                     int32_t* delta, float* startTexel) {
  float c0 = start * size - bias, dc = step * size;
  if (address != kTextureAddressClamp && std::isfinite(c0)) {
    float period = address == kTextureAddressWrap ? size : 2.0f * size;
    c0 -= std::floor(c0 / period) * period;
  }
  *startTexel = c0;
  float cEnd = c0 + dc * static_cast<float>(n - 1);
  if (!(std::isfinite(c0) && std::isfinite(cEnd) && std::fabs(c0) < kFixedTexelLimit &&
        std::fabs(cEnd) < kFixedTexelLimit)) {
    return false;
  }
  *first = ToFixed(c0);
  *delta = static_cast<int32_t>(std::lrint(static_cast<double>(dc) * 65536.0));
  return true;
}

void AffineAxis(float start, float step, int n, float size, float bias, uint32_t address, int32_t* out) {
  int32_t first, delta;
  float c0;
  if (AffineAxisFixed(start, step, n, size, bias, address, &first, &delta, &c0)) {
    // Both ends lie within +-2^14 texels, so every step fits 32 bits.
    for (int i = 0; i < n; ++i) {
      out[i] = static_cast<int32_t>(static_cast<uint32_t>(first) + static_cast<uint32_t>(delta) * static_cast<uint32_t>(i));
    }
    return;
  }
  const float dc = step * size;
  for (int i = 0; i < n; ++i) out[i] = ToFixed(ReduceCoordinate(c0 + dc * static_cast<float>(i), size, address));
}

// Stage helpers -----------------------------------------------------------------------------

template <uint32_t Func, typename T>
void DepthTestRow(const T* stored, const uint32_t* incoming, uint8_t* mask, int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t s = stored[i], v = incoming[i];
    bool pass;
    if constexpr (Func == kCompareNever) pass = false;
    else if constexpr (Func == kCompareLess) pass = v < s;
    else if constexpr (Func == kCompareEqual) pass = v == s;
    else if constexpr (Func == kCompareLessEqual) pass = v <= s;
    else if constexpr (Func == kCompareGreater) pass = v > s;
    else if constexpr (Func == kCompareNotEqual) pass = v != s;
    else if constexpr (Func == kCompareGreaterEqual) pass = v >= s;
    else pass = true;
    mask[i] &= pass ? 1 : 0;
  }
}

template <typename T>
void DepthTest(uint32_t func, const T* stored, const uint32_t* incoming, uint8_t* mask, int n) {
  switch (func) {
    case kCompareNever: DepthTestRow<kCompareNever>(stored, incoming, mask, n); break;
    case kCompareLess: DepthTestRow<kCompareLess>(stored, incoming, mask, n); break;
    case kCompareEqual: DepthTestRow<kCompareEqual>(stored, incoming, mask, n); break;
    case kCompareLessEqual: DepthTestRow<kCompareLessEqual>(stored, incoming, mask, n); break;
    case kCompareGreater: DepthTestRow<kCompareGreater>(stored, incoming, mask, n); break;
    case kCompareNotEqual: DepthTestRow<kCompareNotEqual>(stored, incoming, mask, n); break;
    case kCompareGreaterEqual: DepthTestRow<kCompareGreaterEqual>(stored, incoming, mask, n); break;
    default: break;
  }
}

template <bool Linear, uint32_t AU, uint32_t AV>
void SampleRow(const TextureView& tv, const int32_t* u, const int32_t* v, uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = SampleTexel<Linear, AU, AV>(tv, u[i], v[i]);
}

using SampleRowFn = void (*)(const TextureView&, const int32_t*, const int32_t*, uint32_t*, int);

template <bool Linear, uint32_t AU>
SampleRowFn PickSamplerV(uint32_t av) {
  switch (av) {
    case kTextureAddressWrap: return &SampleRow<Linear, AU, kTextureAddressWrap>;
    case kTextureAddressMirror: return &SampleRow<Linear, AU, kTextureAddressMirror>;
    default: return &SampleRow<Linear, AU, kTextureAddressClamp>;
  }
}

template <bool Linear>
SampleRowFn PickSampler(uint32_t au, uint32_t av) {
  switch (au) {
    case kTextureAddressWrap: return PickSamplerV<Linear, kTextureAddressWrap>(av);
    case kTextureAddressMirror: return PickSamplerV<Linear, kTextureAddressMirror>(av);
    default: return PickSamplerV<Linear, kTextureAddressClamp>(av);
  }
}

// Interpolates one packed colour per pixel from per-channel start values and steps.
void InterpolateColors(const float* start, const float* step, float offset, int n, uint32_t* out) {
  int32_t c[4], dc[4];
  for (int k = 0; k < 4; ++k) {
    c[k] = static_cast<int32_t>(std::lrint(std::clamp(start[k] + step[k] * offset, -1.0f, 256.0f) * 65536.0f));
    dc[k] = static_cast<int32_t>(std::lrint(std::clamp(step[k], -256.0f, 256.0f) * 65536.0f));
  }
  for (int i = 0; i < n; ++i) {
    uint32_t packed = 0;
    for (int k = 0; k < 4; ++k) {
      int32_t value = std::clamp((c[k] + dc[k] * i + 0x8000) >> 16, 0, 255);
      packed |= static_cast<uint32_t>(value) << (8 * k);
    }
    out[i] = packed;
  }
}

uint32_t PackColor(const float* channels) {
  uint32_t packed = 0;
  for (int k = 0; k < 4; ++k) {
    packed |= static_cast<uint32_t>(std::clamp(std::lrint(channels[k]), 0L, 255L)) << (8 * k);
  }
  return packed;
}

inline uint32_t ModulateArgb(uint32_t a, uint32_t b) {
  return Mul255(a >> 24, b >> 24) << 24 | Mul255((a >> 16) & 255, (b >> 16) & 255) << 16 |
         Mul255((a >> 8) & 255, (b >> 8) & 255) << 8 | Mul255(a & 255, b & 255);
}

inline uint32_t SaturatingAdd(uint32_t a, uint32_t b, uint32_t scaleA, uint32_t scaleB) {
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    uint32_t v = ((a >> (8 * k)) & 255) * scaleA + ((b >> (8 * k)) & 255) * scaleB;
    out |= std::min<uint32_t>(v, 255) << (8 * k);
  }
  return out;
}

// Resolves one stage-0 argument into `scratch` (or answers a row that already holds it).
const uint32_t* ResolveArgument(uint32_t arg, const uint32_t* tex, const uint32_t* dif, const uint32_t* spec,
                                uint32_t factor, int n, uint32_t* scratch) {
  const uint32_t* base;
  switch (arg & kTextureArgSelectMask) {
    case kTextureArgTexture: base = tex; break;
    case kTextureArgSpecular: base = spec; break;
    case kTextureArgFactor:
      std::fill(scratch, scratch + n, factor);
      base = scratch;
      break;
    default: base = dif; break;
  }
  if ((arg & (kTextureArgComplement | kTextureArgAlphaReplicate)) == 0) return base;
  for (int i = 0; i < n; ++i) {
    uint32_t v = base[i];
    if (arg & kTextureArgComplement) v = ~v;
    if (arg & kTextureArgAlphaReplicate) v = (v >> 24) * 0x01010101u;
    scratch[i] = v;
  }
  return scratch;
}

void ApplyOp(uint32_t op, const uint32_t* a1, const uint32_t* a2, const uint32_t* dif, uint32_t* out, int n) {
  switch (op) {
    case kTextureOpSelectArg1: std::memcpy(out, a1, sizeof(uint32_t) * n); break;
    case kTextureOpSelectArg2: std::memcpy(out, a2, sizeof(uint32_t) * n); break;
    case kTextureOpModulate:
      for (int i = 0; i < n; ++i) out[i] = ModulateArgb(a1[i], a2[i]);
      break;
    case kTextureOpModulate2x:
      for (int i = 0; i < n; ++i) {
        uint32_t m = ModulateArgb(a1[i], a2[i]);
        out[i] = SaturatingAdd(m, m, 1, 1);
      }
      break;
    case kTextureOpAdd:
      for (int i = 0; i < n; ++i) out[i] = SaturatingAdd(a1[i], a2[i], 1, 1);
      break;
    default: std::memcpy(out, dif, sizeof(uint32_t) * n); break;  // stage disabled
  }
}

void CombineStage(const PixelPipeline& p, const uint32_t* tex, const uint32_t* dif, const uint32_t* spec,
                  uint32_t* out, int n) {
  alignas(16) uint32_t s1[kSpanChunk], s2[kSpanChunk], s3[kSpanChunk], s4[kSpanChunk], colour[kSpanChunk];
  const uint32_t* c1 = ResolveArgument(p.colorArg1, tex, dif, spec, p.textureFactor, n, s1);
  const uint32_t* c2 = ResolveArgument(p.colorArg2, tex, dif, spec, p.textureFactor, n, s2);
  ApplyOp(p.colorOp, c1, c2, dif, colour, n);
  const uint32_t* a1 = ResolveArgument(p.alphaArg1, tex, dif, spec, p.textureFactor, n, s3);
  const uint32_t* a2 = ResolveArgument(p.alphaArg2, tex, dif, spec, p.textureFactor, n, s4);
  // A disabled colour stage disables the alpha stage too.
  uint32_t alphaOp = p.colorOp == kTextureOpDisable ? kTextureOpDisable : p.alphaOp;
  ApplyOp(alphaOp, a1, a2, dif, out, n);
  for (int i = 0; i < n; ++i) out[i] = (out[i] & 0xFF000000u) | (colour[i] & 0x00FFFFFFu);
}

// Blend factors, packed per channel like the colours they scale.
template <uint32_t F>
inline uint32_t Factor(uint32_t src, uint32_t dst) {
  if constexpr (F == kBlendZero) return 0;
  else if constexpr (F == kBlendOne) return 0xFFFFFFFFu;
  else if constexpr (F == kBlendSrcColor) return src;
  else if constexpr (F == kBlendInvSrcColor) return ~src;
  else if constexpr (F == kBlendSrcAlpha) return (src >> 24) * 0x01010101u;
  else if constexpr (F == kBlendInvSrcAlpha) return (255 - (src >> 24)) * 0x01010101u;
  else if constexpr (F == kBlendDestAlpha) return (dst >> 24) * 0x01010101u;
  else if constexpr (F == kBlendInvDestAlpha) return (255 - (dst >> 24)) * 0x01010101u;
  else if constexpr (F == kBlendDestColor) return dst;
  else return ~dst;
}

template <uint32_t F>
void FactorRow(const uint32_t* src, const uint32_t* dst, uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = Factor<F>(src[i], dst[i]);
}

void Factors(uint32_t factor, const uint32_t* src, const uint32_t* dst, uint32_t* out, int n) {
  switch (factor) {
    case kBlendZero: FactorRow<kBlendZero>(src, dst, out, n); break;
    case kBlendOne: FactorRow<kBlendOne>(src, dst, out, n); break;
    case kBlendSrcColor: FactorRow<kBlendSrcColor>(src, dst, out, n); break;
    case kBlendInvSrcColor: FactorRow<kBlendInvSrcColor>(src, dst, out, n); break;
    case kBlendSrcAlpha: FactorRow<kBlendSrcAlpha>(src, dst, out, n); break;
    case kBlendInvSrcAlpha: FactorRow<kBlendInvSrcAlpha>(src, dst, out, n); break;
    case kBlendDestAlpha: FactorRow<kBlendDestAlpha>(src, dst, out, n); break;
    case kBlendInvDestAlpha: FactorRow<kBlendInvDestAlpha>(src, dst, out, n); break;
    case kBlendDestColor: FactorRow<kBlendDestColor>(src, dst, out, n); break;
    case kBlendInvDestColor: FactorRow<kBlendInvDestColor>(src, dst, out, n); break;
    default: FactorRow<kBlendOne>(src, dst, out, n); break;
  }
}

// source x fs + target x fd per channel, rounded, saturated at 255.
void BlendRow(const uint32_t* src, const uint32_t* fs, const uint32_t* dst, const uint32_t* fd, uint32_t* out,
              int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t packed = 0;
    for (int k = 0; k < 32; k += 8) {
      uint32_t v = ((src[i] >> k) & 255) * ((fs[i] >> k) & 255) + ((dst[i] >> k) & 255) * ((fd[i] >> k) & 255) + 128;
      v = (v + (v >> 8)) >> 8;
      packed |= std::min<uint32_t>(v, 255) << k;
    }
    out[i] = packed;
  }
}

}  // namespace

void PixelPipeline::Prepare() {
  for (uint32_t a = 0; a < 256; ++a) alphaPass[a] = (!alphaTest || ComparePasses(alphaFunc, a, alphaRef)) ? 1 : 0;

  // The fused spans: 32-bit target, no depth, no specular, clamped texture, texture x
  // diffuse colour, alpha from the same or from the texture factor, alpha test >= ref or
  // none, and one of the blend set-ups of FastBlend.
  fastEligible = false;
  bool target32 = targetLayout == PixelLayout::A8R8G8B8 || targetLayout == PixelLayout::X8R8G8B8;
  bool noDepth = !depthTest && !depthWrite;
  bool clamped = !textured || (addressU == kTextureAddressClamp && addressV == kTextureAddressClamp);
  bool colourModulated =
      colorOp == kTextureOpModulate && ((IsPlainArg(colorArg1, kTextureArgTexture) && IsDiffuseArg(colorArg2)) ||
                                        (IsDiffuseArg(colorArg1) && IsPlainArg(colorArg2, kTextureArgTexture)));
  bool alphaModulated =
      alphaOp == kTextureOpModulate && ((IsPlainArg(alphaArg1, kTextureArgTexture) && IsDiffuseArg(alphaArg2)) ||
                                        (IsDiffuseArg(alphaArg1) && IsPlainArg(alphaArg2, kTextureArgTexture)));
  bool alphaFactor = alphaOp == kTextureOpSelectArg1 && IsPlainArg(alphaArg1, kTextureArgFactor);
  bool alphaTestFits = !alphaTest || alphaFunc == kCompareGreaterEqual || alphaFunc == kCompareAlways;
  FastBlend kind = FastBlend::None;
  bool blendFits = true;
  if (blend) {
    if (srcBlend == kBlendSrcAlpha && destBlend == kBlendInvSrcAlpha) kind = FastBlend::SourceAlpha;
    else if (srcBlend == kBlendSrcAlpha && destBlend == kBlendOne) kind = FastBlend::Add;
    else if (srcBlend == kBlendZero && destBlend == kBlendInvSrcColor) kind = FastBlend::Subtract;
    else if (srcBlend == kBlendZero && destBlend == kBlendSrcColor) kind = FastBlend::Multiply;
    else blendFits = false;
  }
  if (target32 && noDepth && !specularAdd && clamped && colourModulated && (alphaModulated || alphaFactor) &&
      alphaTestFits && blendFits) {
    fastEligible = true;
    fastAlphaFromFactor = alphaFactor;
    fastBlend = kind;
    fastAlphaRef = (alphaTest && alphaFunc == kCompareGreaterEqual) ? std::min<uint32_t>(alphaRef, 256) : 0;
  }
}

bool AffineTexelSteps(const PixelPipeline& p, const SpanMode& m, const SpanAttributes& a, float offset, int n,
                      int32_t* u0, int32_t* du, int32_t* v0, int32_t* dv) {
  if (m.perspective) return false;
  const float bias = m.linear ? 0.5f : 0.0f;
  float unused;
  return AffineAxisFixed(a.s + a.ds * offset, a.ds, n, static_cast<float>(p.texture.width), bias, p.addressU, u0, du,
                         &unused) &&
         AffineAxisFixed(a.t + a.dt * offset, a.dt, n, static_cast<float>(p.texture.height), bias, p.addressV, v0,
                         dv, &unused);
}

void TexelCoordinates(const PixelPipeline& p, const SpanMode& m, const SpanAttributes& a, float offset, int n,
                      int32_t* u, int32_t* v) {
  const float width = static_cast<float>(p.texture.width), height = static_cast<float>(p.texture.height);
  const float bias = m.linear ? 0.5f : 0.0f;
  if (!m.perspective) {
    AffineAxis(a.s + a.ds * offset, a.ds, n, width, bias, p.addressU, u);
    AffineAxis(a.t + a.dt * offset, a.dt, n, height, bias, p.addressV, v);
    return;
  }
  for (int i = 0; i < n; ++i) {
    float k = offset + static_cast<float>(i);
    float w = a.w + a.dw * k;
    float inv = w != 0.0f ? 1.0f / w : 0.0f;
    u[i] = ToFixed(ReduceCoordinate((a.s + a.ds * k) * inv * width - bias, width, p.addressU));
    v[i] = ToFixed(ReduceCoordinate((a.t + a.dt * k) * inv * height - bias, height, p.addressV));
  }
}

void GeneralSpan(const PixelPipeline& p, const SpanMode& m, int y, int x0, int x1, const SpanAttributes& a) {
  alignas(16) uint32_t tex[kSpanChunk], dif[kSpanChunk], spec[kSpanChunk], out[kSpanChunk], dst[kSpanChunk];
  alignas(16) uint32_t fs[kSpanChunk], fd[kSpanChunk], depthValues[kSpanChunk];
  alignas(16) int32_t u[kSpanChunk], v[kSpanChunk];
  uint8_t mask[kSpanChunk];

  const int targetBytes = BytesPerPixel(p.targetLayout);
  const int depthBytes = p.depth ? BytesPerPixel(p.depthLayout) : 0;
  SampleRowFn sample = p.textured ? (m.linear ? PickSampler<true>(p.addressU, p.addressV)
                                              : PickSampler<false>(p.addressU, p.addressV))
                                  : nullptr;

  for (int cx = x0; cx < x1; cx += kSpanChunk) {
    const int n = std::min(kSpanChunk, x1 - cx);
    const float offset = static_cast<float>(cx - x0);
    std::memset(mask, 1, static_cast<size_t>(n));

    uint8_t* depthRow = p.depth ? p.depth + static_cast<size_t>(y) * p.depthPitch + static_cast<size_t>(cx) * depthBytes
                                : nullptr;
    if (depthRow) {
      for (int i = 0; i < n; ++i) {
        double z = static_cast<double>(a.z + a.dz * (offset + static_cast<float>(i)));
        // Into 0..1; a NaN (from a degenerate triangle) counts as nearest, as it cannot be converted.
        z = z > 0.0 ? std::min(z, 1.0) : 0.0;
        depthValues[i] = static_cast<uint32_t>(z * p.depthScale + 0.5);
      }
      if (p.depthTest) {
        if (p.depthLayout == PixelLayout::Depth16) {
          DepthTest(p.depthFunc, reinterpret_cast<const uint16_t*>(depthRow), depthValues, mask, n);
        } else {
          DepthTest(p.depthFunc, reinterpret_cast<const uint32_t*>(depthRow), depthValues, mask, n);
        }
      }
    }

    if (sample) {
      TexelCoordinates(p, m, a, offset, n, u, v);
      sample(p.texture, u, v, tex, n);
    } else {
      std::fill(tex, tex + n, 0xFFFFFFFFu);
    }
    if (m.gouraud) {
      InterpolateColors(a.color, a.dcolor, offset, n, dif);
    } else {
      std::fill(dif, dif + n, PackColor(a.color));
    }
    if (m.gouraudSpecular) {
      InterpolateColors(a.specular, a.dspecular, offset, n, spec);
    } else {
      std::fill(spec, spec + n, PackColor(a.specular));
    }

    CombineStage(p, tex, dif, spec, out, n);
    if (p.specularAdd) {
      for (int i = 0; i < n; ++i) {
        out[i] = (out[i] & 0xFF000000u) | (SaturatingAdd(out[i], spec[i] & 0x00FFFFFFu, 1, 1) & 0x00FFFFFFu);
      }
    }
    for (int i = 0; i < n; ++i) mask[i] &= p.alphaPass[out[i] >> 24];

    uint8_t* row = p.target + static_cast<size_t>(y) * p.targetPitch + static_cast<size_t>(cx) * targetBytes;
    RowToArgb(p.targetLayout, row, dst, n);
    if (p.blend) {
      Factors(p.srcBlend, out, dst, fs, n);
      Factors(p.destBlend, out, dst, fd, n);
      BlendRow(out, fs, dst, fd, out, n);
    }
    for (int i = 0; i < n; ++i) out[i] = mask[i] ? out[i] : dst[i];
    RowFromArgb(p.targetLayout, out, row, n);

    if (depthRow && p.depthWrite) {
      if (p.depthLayout == PixelLayout::Depth16) {
        auto* d = reinterpret_cast<uint16_t*>(depthRow);
        for (int i = 0; i < n; ++i) d[i] = mask[i] ? static_cast<uint16_t>(depthValues[i]) : d[i];
      } else {
        auto* d = reinterpret_cast<uint32_t*>(depthRow);
        for (int i = 0; i < n; ++i) d[i] = mask[i] ? depthValues[i] : d[i];
      }
    }
  }
}

SpanFunction ChooseSpanFunction(const PixelPipeline& p, const SpanMode& m) {
  if (SpanFunction fast = FastSpanFunction(p, m)) return fast;
  return &GeneralSpan;
}

}  // namespace platform::soft
