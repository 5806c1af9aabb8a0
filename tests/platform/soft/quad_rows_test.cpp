// Upright quads drawn as two triangles a-b-c and b-d-c (the particle renderer's index
// pattern) take the quad walk; it must leave exactly the pixels the general pipeline leaves
// for the two triangles, and decline the quads it does not handle without drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/soft/primitive_raster.h"
#include "platform/soft/span_pipeline.h"

namespace {

using namespace platform;
using namespace platform::soft;

constexpr int kWidth = 96, kHeight = 80;
constexpr int kTextureSide = 16;

enum class Colours { Same, DiagonalDiffers, SpecularDiffers };

struct QuadCase {
  const char* name;
  float left, top, right, bottom;  // a is (left, top), d is (right, bottom)
  float u0, v0, u1, v1;            // texture coordinates at a and d
  bool linear;                     // bilinear magnification (minification stays point)
  uint32_t cull;
  bool flat;
  Colours colours;
  bool perspective;  // one corner with another 1/w
  bool viewport;     // drawing limited to a part of the target
  bool takesQuadWalk;
};

// Draws quads into a memory target through a bound pipeline.
class QuadCanvas {
 public:
  explicit QuadCanvas(const QuadCase& c) : pixels_(kWidth * kHeight), texels_(kTextureSide * kTextureSide) {
    std::mt19937 rng(11);
    for (uint32_t& p : pixels_) p = rng();
    for (int y = 0; y < kTextureSide; ++y)
      for (int x = 0; x < kTextureSide; ++x)
        texels_[y * kTextureSide + x] = static_cast<uint32_t>(x + y * kTextureSide) << 24 |
                                        static_cast<uint32_t>(x * 15 + 9) << 16 |
                                        static_cast<uint32_t>(y * 13 + 5) << 8 | static_cast<uint32_t>((x ^ y) * 16);
    pipeline_.target = reinterpret_cast<uint8_t*>(pixels_.data());
    pipeline_.targetPitch = kWidth * 4;
    pipeline_.targetLayout = PixelLayout::A8R8G8B8;
    pipeline_.textured = true;
    pipeline_.texture = TextureView{texels_.data(), kTextureSide, kTextureSide, kTextureSide, 0};
    pipeline_.magLinear = c.linear;
    pipeline_.minLinear = false;
    pipeline_.alphaOp = kTextureOpModulate;
    pipeline_.alphaTest = true;
    pipeline_.alphaFunc = kCompareGreaterEqual;
    pipeline_.alphaRef = 1;
    pipeline_.blend = true;
    pipeline_.srcBlend = kBlendSrcAlpha;
    pipeline_.destBlend = kBlendOne;
    pipeline_.Prepare();
    context_.pipeline = &pipeline_;
    context_.clipLeft = c.viewport ? 7 : 0;
    context_.clipTop = c.viewport ? 5 : 0;
    context_.clipRight = c.viewport ? 61 : kWidth;
    context_.clipBottom = c.viewport ? 47 : kHeight;
    context_.cullMode = c.cull;
    context_.flatShading = c.flat;
  }

  RasterContext& Context() { return context_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> texels_;
  PixelPipeline pipeline_;
  RasterContext context_;
};

RasterVertex Corner(float x, float y, float u, float v, float shade) {
  RasterVertex r;
  r.x = x, r.y = y, r.u = u, r.v = v, r.z = 0.5f;
  const float colour[4] = {200 * shade, 150, 90, 220};
  for (int k = 0; k < 4; ++k) r.color[k] = colour[k], r.specular[k] = 255;
  return r;
}

struct Quad {
  RasterVertex a, b, c, d;
};

Quad MakeQuad(const QuadCase& c) {
  Quad q{Corner(c.left, c.top, c.u0, c.v0, 1), Corner(c.right, c.top, c.u1, c.v0, 1),
         Corner(c.left, c.bottom, c.u0, c.v1, 1), Corner(c.right, c.bottom, c.u1, c.v1, 1)};
  if (c.colours == Colours::DiagonalDiffers) q.d = Corner(c.right, c.bottom, c.u1, c.v1, 0.5f);
  if (c.colours == Colours::SpecularDiffers) q.c.specular[1] = 10;
  if (c.perspective) q.d.rhw = 0.5f;
  return q;
}

int FirstDifference(const std::vector<uint32_t>& x, const std::vector<uint32_t>& y) {
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i]) return static_cast<int>(i);
  return -1;
}

// Draws with the quad walk where it accepts the quad, else the pair walk (as the device
// does); answers whether the quad walk drew.
bool DrawFast(QuadCanvas& canvas, const Quad& q) {
  if (RasterQuad(canvas.Context(), q.a, q.b, q.c, q.d)) return true;
  RasterTrianglePair(canvas.Context(), q.a, q.b, q.c, q.b, q.d, q.c);
  return false;
}

void DrawGeneral(QuadCanvas& canvas, const Quad& q) {
  canvas.Context().generalSpansOnly = true;
  RasterTriangle(canvas.Context(), q.a, q.b, q.c);
  RasterTriangle(canvas.Context(), q.b, q.d, q.c);
}

TEST(QuadRows, UprightQuadsDrawWhatTheGeneralPipelineDraws) {
  const uint32_t none = kCullNone, cw = kCullClockwise, ccw = kCullCounterClockwise;
  const float big = 1024.0f;  // where texel coordinates leave the fixed-point range
  const QuadCase cases[] = {
      {"particle on the pixel grid", 10, 10, 16, 16, 0, 0, 1, 1, true, none, false, Colours::Same, false, false, true},
      {"particle between pixels", 10.37f, 11.81f, 16.37f, 17.81f, 0, 0, 1, 1, true, none, false, Colours::Same, false,
       false, true},
      {"far from the origin, inexact", 70.1f, 60.3f, 76.10001f, 66.3f, 0, 0, 1, 1, true, none, false, Colours::Same,
       false, false, true},
      {"point sampled", 4.5f, 3.25f, 11.5f, 10.25f, 0, 0, 1, 1, false, none, false, Colours::Same, false, false, true},
      {"frame of an animation", 20.2f, 30.7f, 26.2f, 36.7f, 0.25f, 0.5f, 0.5f, 0.75f, true, none, false,
       Colours::Same, false, false, true},
      {"mirrored texture", 20.2f, 30.7f, 26.2f, 36.7f, 1, 1, 0, 0, true, none, false, Colours::Same, false, false,
       true},
      {"mirrored corners", 26.2f, 30.7f, 20.2f, 36.7f, 0, 0, 1, 1, true, none, false, Colours::Same, false, false,
       true},
      {"one pixel", 40.6f, 40.6f, 41.9f, 41.9f, 0, 0, 1, 1, true, none, false, Colours::Same, false, false, true},
      {"under one pixel", 40.6f, 40.6f, 40.9f, 40.7f, 0, 0, 1, 1, true, none, false, Colours::Same, false, false,
       true},
      {"widest the walk takes", 2.5f, 3.5f, 64.5f, 9.5f, 0, 0, 1, 1, false, none, false, Colours::Same, false, false,
       true},
      {"too wide for the walk", 2.5f, 3.5f, 65.0f, 9.5f, 0, 0, 1, 1, false, none, false, Colours::Same, false, false,
       false},
      {"shrunk: minification", 30.3f, 30.3f, 33.3f, 33.3f, 0, 0, 1, 1, true, none, false, Colours::Same, false, false,
       true},
      {"cut by the target's edges", -3.4f, -2.2f, 3.1f, 4.4f, 0, 0, 1, 1, true, none, false, Colours::Same, false,
       false, true},
      {"cut by the viewport", 57.5f, 44.5f, 64.5f, 51.5f, 0, 0, 1, 1, true, none, false, Colours::Same, false, true,
       true},
      {"outside the viewport", 70, 60, 76, 66, 0, 0, 1, 1, true, none, false, Colours::Same, false, true, true},
      {"kept by culling", 10.4f, 10.4f, 16.4f, 16.4f, 0, 0, 1, 1, true, ccw, false, Colours::Same, false, false, true},
      {"culled", 10.4f, 10.4f, 16.4f, 16.4f, 0, 0, 1, 1, true, cw, false, Colours::Same, false, false, false},
      {"flat shading", 10.4f, 10.4f, 16.4f, 16.4f, 0, 0, 1, 1, true, none, true, Colours::Same, false, false, true},
      {"flat shading, corners differ", 10.4f, 10.4f, 16.4f, 16.4f, 0, 0, 1, 1, true, none, true,
       Colours::DiagonalDiffers, false, false, false},
      {"colours differ", 10.4f, 10.4f, 16.4f, 16.4f, 0, 0, 1, 1, true, none, false, Colours::DiagonalDiffers, false,
       false, false},
      {"speculars differ", 10.4f, 10.4f, 16.4f, 16.4f, 0, 0, 1, 1, true, none, false, Colours::SpecularDiffers, false,
       false, false},
      {"perspective", 10.4f, 10.4f, 16.4f, 16.4f, 0, 0, 1, 1, true, none, false, Colours::Same, true, false, false},
      {"upside down", 10.4f, 16.4f, 16.4f, 10.4f, 0, 0, 1, 1, true, none, false, Colours::Same, false, false, false},
      {"no height", 10.4f, 10.4f, 16.4f, 10.4f, 0, 0, 1, 1, true, none, false, Colours::Same, false, false, false},
      {"texels past fixed point from the start", 10.4f, 10.4f, 16.4f, 16.4f, 2000, 0, 2001, 1, true, none, false,
       Colours::Same, false, false, true},
      {"texels past fixed point partway down", 10.4f, 10.4f, 16.4f, 40.4f, 0, big - 10, 1, big + 10, true, none, false,
       Colours::Same, false, false, true},
  };
  for (const QuadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Quad q = MakeQuad(c);
    QuadCanvas fast(c), pair(c), general(c);
    EXPECT_EQ(DrawFast(fast, q), c.takesQuadWalk);
    RasterTrianglePair(pair.Context(), q.a, q.b, q.c, q.b, q.d, q.c);
    DrawGeneral(general, q);
    EXPECT_EQ(FirstDifference(fast.Pixels(), general.Pixels()), -1);
    EXPECT_EQ(FirstDifference(fast.Pixels(), pair.Pixels()), -1);
  }
}

// Many quads of every size and place the particles take, one over another, so that the
// walks must also agree where quads overlap and blend.
TEST(QuadRows, ScatteredQuadsDrawWhatTheGeneralPipelineDraws) {
  for (const bool linear : {false, true}) {
    SCOPED_TRACE(linear ? "bilinear" : "point");
    const QuadCase settings{"scattered", 0, 0, 0, 0, 0, 0, 1, 1, linear, kCullNone, false, Colours::Same,
                            false, false, true};
    QuadCanvas fast(settings), general(settings);
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> across(-8.0f, kWidth + 8.0f), down(-8.0f, kHeight + 8.0f);
    std::uniform_real_distribution<float> size(0.2f, 40.0f), frame(0.0f, 0.75f);
    int walked = 0;
    for (int i = 0; i < 400; ++i) {
      QuadCase c = settings;
      c.left = across(rng), c.top = down(rng);
      c.right = c.left + size(rng), c.bottom = c.top + size(rng);
      if (i % 3 == 1) c.u0 = frame(rng), c.u1 = c.u0 + 0.25f, c.v0 = frame(rng), c.v1 = c.v0 + 0.25f;
      const Quad q = MakeQuad(c);
      walked += DrawFast(fast, q) ? 1 : 0;
      DrawGeneral(general, q);
    }
    EXPECT_GT(walked, 300);
    EXPECT_EQ(FirstDifference(fast.Pixels(), general.Pixels()), -1);
  }
}

}  // namespace
