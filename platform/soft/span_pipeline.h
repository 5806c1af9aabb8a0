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

#include <cmath>
#include <cstdint>

#include "platform/api/device_3d.h"
#include "platform/api/pixel_format.h"
#include "platform/soft/soft_surface.h"

namespace platform::soft {

constexpr int kSpanChunk = 64;
// Largest texel coordinate that steps in 16.16 fixed point without overflow.
constexpr float kFixedTexelLimit = 16384.0f;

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
  // Optional: the texture with one more column at each side repeating its edge column, so
  // that clamped reads just past the edges need no clamping (texels[0] is column -1). Set
  // by whoever draws many primitives with a small texture; no texels when absent. Its pitch
  // may hold more columns past the right edge: short sprite rows then read whole groups of
  // texels where the pitch leaves room for them.
  TextureView edgePadded;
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
// Whether bound runs may use the processor's 256-bit registers where it has them (on by
// default); tests turn them off to hold both paths against each other.
void AllowWideRuns(bool allowed);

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

// Pixels [x0, x1) of a row whose 16.16 texel coordinates step evenly: pixel x reads
// (u0 + (x - x0) du, v0 + (x - x0) dv), in wrapping 32-bit arithmetic like the spans.
struct TexelRun {
  int x0 = 0, x1 = 0;
  int32_t u0 = 0, du = 0, v0 = 0, dv = 0;
};

// A run of BoundSpans::DrawRuns: pixels [x0, x1) of row y, the first at texel
// coordinates (u0, v0), the others stepping by the binding's steps. Plain data, so that
// arrays of them cost nothing until filled.
struct RowRun {
  int y, x0, x1;
  int32_t u0, v0;
};

// The fused span function of a flat-coloured, textured, affine primitive, bound to that
// primitive: its colour, the blend's constants and its texel steps are worked out once, so
// that each span costs little more than its pixels. Small primitives (particles, glyphs)
// have short spans, where that set-up used to cost more than the pixels themselves.
// Runs write exactly what the fused span function (and so the general pipeline) writes for
// the same texel coordinates.
class BoundSpans {
 public:
  // Binds `p` and `m` for a primitive of diffuse `colour` (b, g, r, a in 0..255) whose
  // texture coordinates change by (ds, dt) per pixel to the right. False when the state has
  // no fused span of this kind; nothing else may be called then.
  bool Bind(const PixelPipeline& p, const SpanMode& m, const float* colour, float ds, float dt);

  // The run of the chunk of n pixels (at most kSpanChunk) from x0, `offset` pixels into a
  // span whose first pixel has texture coordinates (s, t): the coordinates the fused span
  // function computes for that chunk. False when they would not step evenly (the fused span
  // function must draw that span).
  bool Locate(float s, float t, float offset, int x0, int n, TexelRun* run) const {
    run->x0 = x0;
    run->x1 = x0 + n;
    run->du = u_.delta;
    run->dv = v_.delta;
    return u_.Start(s, offset, n, &run->u0) && v_.Start(t, offset, n, &run->v0);
  }
  // Locate's two axes on their own, for callers that keep one axis's answer for many
  // spans: the first coordinate of the chunk along u (from s) or v (from t).
  bool LocateU(float s, float offset, int n, int32_t* u0) const { return u_.Start(s, offset, n, u0); }
  bool LocateV(float t, float offset, int n, int32_t* v0) const { return v_.Start(t, offset, n, v0); }
  int32_t StepU() const { return u_.delta; }
  int32_t StepV() const { return v_.delta; }
  // Another flat colour (packed as PackFlatColour packs) for the runs drawn from now on.
  void SetColour(uint32_t colour) { colour_ = colour; }
  // Draws one run on row y.
  void Draw(int y, const TexelRun& run) const { draw_(*this, y, run); }
  // Draws `count` runs in order, each as Draw would, with the set-up they share done once
  // (a sprite's rows). Every run steps by this binding's StepU and StepV.
  void DrawRuns(const RowRun* runs, int count) const { drawRuns_(*this, runs, count); }
  // Whether `next` continues `run` (same colour and state, adjacent pixels, coordinates
  // stepping on to the same samples), so the two can be drawn as one.
  bool Continues(const BoundSpans& other, const TexelRun& run, const TexelRun& next) const {
    if (draw_ != other.draw_ || colour_ != other.colour_ || pipeline_ != other.pipeline_) return false;
    if (next.x0 != run.x1 || next.du != run.du || next.dv != run.dv) return false;
    const uint32_t length = static_cast<uint32_t>(run.x1 - run.x0);
    const uint32_t u = static_cast<uint32_t>(run.u0) + static_cast<uint32_t>(run.du) * length;
    const uint32_t v = static_cast<uint32_t>(run.v0) + static_cast<uint32_t>(run.dv) * length;
    // Sampling reads a coordinate's texel and its 8-bit weight, never its lowest byte; with
    // steps of whole 1/256ths that byte never carries, so coordinates that differ only
    // there sample the same texels with the same weights all along the run.
    const uint32_t ignored = (run.du & 0xFF) == 0 && (run.dv & 0xFF) == 0 ? 0xFFu : 0u;
    return ((static_cast<uint32_t>(next.u0) ^ u) & ~ignored) == 0 &&
           ((static_cast<uint32_t>(next.v0) ^ v) & ~ignored) == 0;
  }

 private:
  template <bool Linear, bool AlphaFromFactor, FastBlend Blend>
  friend void DrawBoundRun(const BoundSpans& bound, int y, const TexelRun& run);
  template <bool Linear, bool AlphaFromFactor, FastBlend Blend>
  friend void DrawBoundRuns(const BoundSpans& bound, const RowRun* runs, int count);
  // Locates a sprite's runs with the axes' numbers itself, row by row.
  friend class SpriteRaster;
  using DrawFunction = void (*)(const BoundSpans&, int, const TexelRun&);
  using DrawRunsFunction = void (*)(const BoundSpans&, const RowRun*, int);

  // One texture axis of AffineTexelSteps with its per-primitive part worked out: the same
  // operations in the same order, so the same results to the bit.
  struct Axis {
    float step = 0, size = 0, bias = 0, texelStep = 0;
    int32_t delta = 0;
    void Bind(float perPixel, float texels, float halfTexel) {
      step = perPixel, size = texels, bias = halfTexel;
      texelStep = step * size;
      delta = static_cast<int32_t>(std::lrint(static_cast<double>(texelStep) * 65536.0));
    }
    // Whether the step is a 16.16 number at all. One this far or further takes any run of
    // two pixels out of the fixed-point range (Start refuses those), but a one-pixel run
    // still starts with it, and `delta` is then no step: -2^31, or whatever the conversion
    // left of it.
    bool StepFits() const { return std::fabs(texelStep) < 2.0f * kFixedTexelLimit; }
    [[gnu::always_inline]] bool Start(float c, float offset, int n, int32_t* first) const {
      const float c0 = (c + step * offset) * size - bias;
      const float cEnd = c0 + texelStep * static_cast<float>(n - 1);
      // Clamp addressing only (the fused states), where nothing reduces the coordinates.
      if (!(std::fabs(c0) < kFixedTexelLimit && std::fabs(cEnd) < kFixedTexelLimit)) return false;
      *first = static_cast<int32_t>(std::lrint(c0 * 65536.0f));
      return true;
    }
  };

  const PixelPipeline* pipeline_ = nullptr;
  DrawFunction draw_ = nullptr;
  DrawRunsFunction drawRuns_ = nullptr;
  Axis u_, v_;
  uint32_t colour_ = 0;  // packed 0xAARRGGBB
};

// A flat colour (b, g, r, a in 0..255) as the spans use it, packed 0xAARRGGBB: each
// channel rounded and kept inside 0..255.
uint32_t PackFlatColour(const float* colour);

// Exact round(a * b / 255) for a, b in 0..255.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
  uint32_t x = a * b + 128;
  return (x + (x >> 8)) >> 8;
}

}  // namespace platform::soft
