// The per-pixel half of the rasterizer. Triangles, lines and points are cut into
// horizontal spans; a span function colours the span's pixels.
//
// The general span function runs the pixel pipeline in chunks of up to kSpanChunk
// pixels, one stage at a time (depth test, texture coordinates, sampling, stage 0,
// specular, alpha test, blending, writes). Each stage is a tight loop chosen once per
// chunk, so no pixel pays for a state decision. The common 2-D states (texture modulated
// by the vertex colour, alpha test, alpha blending or none, 32-bit target, no depth) have
// fused span functions of their own (span_fast.cpp).
#pragma once

#include <cstdint>

#include "platform/api/device_3d.h"
#include "platform/api/pixel_format.h"
#include "platform/soft/soft_surface.h"

namespace platform::soft {

constexpr int kSpanChunk = 64;

// Attribute values at a span's first pixel, and their change from one pixel to the next.
struct SpanAttributes {
  float z = 0, dz = 0;
  float w = 1, dw = 0;          // 1/w; used by perspective spans only
  float s = 0, ds = 0;          // u (affine) or u/w (perspective)
  float t = 0, dt = 0;          // v (affine) or v/w (perspective)
  float color[4] = {}, dcolor[4] = {};        // diffuse b, g, r, a in 0..255
  float specular[4] = {}, dspecular[4] = {};  // specular b, g, r, a in 0..255
};

// Blend set-ups with fused span functions.
enum class FastBlend : uint8_t {
  None,         // blending off
  SourceAlpha,  // source alpha, inverse source alpha
  Add,          // source alpha, one
  Subtract,     // zero, inverse source colour
  Multiply,     // zero, source colour
};

// The device state resolved for one draw call.
struct PixelPipeline {
  uint8_t* target = nullptr;
  int targetPitch = 0;
  PixelLayout targetLayout = PixelLayout::X8R8G8B8;

  uint8_t* depth = nullptr;  // null: no depth test and no depth writes
  int depthPitch = 0;
  PixelLayout depthLayout = PixelLayout::Depth16;
  double depthScale = 65535.0;  // depth 1.0 as a stored value
  bool depthTest = false;
  bool depthWrite = false;
  uint32_t depthFunc = kCompareLessEqual;

  bool textured = false;
  TextureView texture;
  uint32_t addressU = kTextureAddressClamp;
  uint32_t addressV = kTextureAddressClamp;
  bool magLinear = true;
  bool minLinear = true;

  uint32_t colorOp = kTextureOpModulate, colorArg1 = kTextureArgTexture, colorArg2 = kTextureArgCurrent;
  uint32_t alphaOp = kTextureOpModulate, alphaArg1 = kTextureArgTexture, alphaArg2 = kTextureArgCurrent;
  uint32_t textureFactor = 0xFFFFFFFF;
  bool specularAdd = false;

  bool alphaTest = false;
  uint32_t alphaFunc = kCompareAlways;
  uint32_t alphaRef = 0;
  uint8_t alphaPass[256] = {};  // filled by Prepare

  bool blend = false;
  uint32_t srcBlend = kBlendOne;
  uint32_t destBlend = kBlendZero;

  // Filled by Prepare: the fused span functions' eligibility and choices.
  bool fastEligible = false;
  bool fastAlphaFromFactor = false;
  FastBlend fastBlend = FastBlend::None;
  uint32_t fastAlphaRef = 0;  // pixels with alpha below it are dropped (0: none)

  // Resolves the tables and the fast-path choice after the fields above are set.
  void Prepare();
};

// Choices made per triangle or line.
struct SpanMode {
  bool perspective = false;  // 1/w differs across the primitive
  bool gouraud = false;      // the diffuse colour varies
  bool gouraudSpecular = false;
  bool linear = false;       // bilinear sampling (else nearest texel)
};

using SpanFunction = void (*)(const PixelPipeline& p, const SpanMode& m, int y, int x0, int x1,
                              const SpanAttributes& a);

// The span function for `m` under `p`: a fused one when there is one, else the general one.
SpanFunction ChooseSpanFunction(const PixelPipeline& p, const SpanMode& m);

// The general span function (exposed so tests can compare it with the fused ones).
void GeneralSpan(const PixelPipeline& p, const SpanMode& m, int y, int x0, int x1, const SpanAttributes& a);
// The fused span function for `m` under `p`, or null when the state has none.
SpanFunction FastSpanFunction(const PixelPipeline& p, const SpanMode& m);

// Shared by both: 16.16 fixed-point texel coordinates of `n` pixels starting `offset`
// pixels into the span (bilinear coordinates are moved half a texel so that the integer
// part names the upper-left texel of the four).
void TexelCoordinates(const PixelPipeline& p, const SpanMode& m, const SpanAttributes& a, float offset, int n,
                      int32_t* u, int32_t* v);

// For affine spans: the 16.16 coordinates of the first of `n` pixels and their step,
// exactly as TexelCoordinates would produce them; false when TexelCoordinates would not
// step linearly (perspective, or coordinates too large for 16.16).
bool AffineTexelSteps(const PixelPipeline& p, const SpanMode& m, const SpanAttributes& a, float offset, int n,
                      int32_t* u0, int32_t* du, int32_t* v0, int32_t* dv);

// Exact round(a * b / 255) for a, b in 0..255.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
  uint32_t x = a * b + 128;
  return (x + (x >> 8)) >> 8;
}

}  // namespace platform::soft
