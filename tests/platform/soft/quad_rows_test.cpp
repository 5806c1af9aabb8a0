// Upright quads drawn as two triangles a-b-c and b-d-c (the particle renderer's index
// pattern) take the quad walk; it must leave exactly the pixels the general pipeline leaves
// for the two triangles, and decline the quads it does not handle without drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/soft/primitive_raster.h"
#include "platform/soft/span_pipeline.h"
#include "tests/platform/soft/sprite_pixels.h"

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

// Sprites: upright quads with an upright texture, as the particle renderer sends them.
struct SpriteState {
  const char* name;
  int textureSide;
  bool linear;
  bool blend;
  uint32_t srcBlend, destBlend;
  bool alphaFromFactor;  // alpha from the texture factor instead of texel x colour
  int padding;           // columns repeated past each row's right edge in the picture also given
                         // padded (the device repeats 9); 0: not given
};

// A target, a picture with every alpha and colours differing in every channel, and a
// pipeline for one SpriteState, drawing into a viewport that leaves a border of the target.
class SpriteCanvas {
 public:
  static constexpr int kViewLeft = 6, kViewTop = 4, kViewRight = 90, kViewBottom = 74;

  explicit SpriteCanvas(const SpriteState& s) : pixels_(kWidth * kHeight) {
    std::mt19937 rng(5);
    for (uint32_t& p : pixels_) p = rng();
    const int side = s.textureSide;
    texels_.resize(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        texels_[y * side + x] = static_cast<uint32_t>((x + y * side) * 255 / std::max(1, side * side - 1)) << 24 |
                                static_cast<uint32_t>(x * 41 + 13) % 256 << 16 |
                                static_cast<uint32_t>(y * 37 + 29) % 256 << 8 | static_cast<uint32_t>((x ^ y) * 23 + 3) % 256;
    const int paddedPitch = side + 1 + s.padding;
    paddedTexels_.resize(static_cast<size_t>(paddedPitch) * side);
    for (int y = 0; y < side; ++y) {
      paddedTexels_[y * paddedPitch] = texels_[y * side];
      for (int x = 0; x < side; ++x) paddedTexels_[y * paddedPitch + x + 1] = texels_[y * side + x];
      for (int x = side + 1; x < paddedPitch; ++x) paddedTexels_[y * paddedPitch + x] = texels_[y * side + side - 1];
    }
    pipeline_.target = reinterpret_cast<uint8_t*>(pixels_.data());
    pipeline_.targetPitch = kWidth * 4;
    pipeline_.targetLayout = PixelLayout::A8R8G8B8;
    pipeline_.textured = true;
    pipeline_.texture = TextureView{texels_.data(), side, side, side, 0};
    if (s.padding > 0) pipeline_.edgePadded = TextureView{paddedTexels_.data(), paddedPitch, side, paddedPitch, 0};
    pipeline_.magLinear = s.linear;
    pipeline_.minLinear = s.linear;
    if (s.alphaFromFactor) {
      pipeline_.alphaOp = kTextureOpSelectArg1;
      pipeline_.alphaArg1 = kTextureArgFactor;
      pipeline_.textureFactor = 0xA0FFFFFFu;
    }
    pipeline_.alphaTest = true;
    pipeline_.alphaFunc = kCompareGreaterEqual;
    pipeline_.alphaRef = 40;
    pipeline_.blend = s.blend;
    pipeline_.srcBlend = s.srcBlend;
    pipeline_.destBlend = s.destBlend;
    pipeline_.Prepare();
    context_.pipeline = &pipeline_;
    context_.clipLeft = kViewLeft, context_.clipTop = kViewTop;
    context_.clipRight = kViewRight, context_.clipBottom = kViewBottom;
  }

  bool Eligible() const { return pipeline_.fastEligible; }
  RasterContext& Context() { return context_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  std::vector<uint32_t> pixels_, texels_, paddedTexels_;
  PixelPipeline pipeline_;
  RasterContext context_;
};

struct SpriteShape {
  const char* name;
  float width, height;  // in texture sides
  float u0, v0, u1, v1;
  float widthNudge;  // added to the right edge: a width floats cannot hold exactly
};

// Marks the pixels of the sprite from (left, top) to (right, bottom), (u0, v0) to (u1, v1)
// across its picture of `side` x `side` texels, whose centres lie on a boundary between
// texels: point sampled, either texel is right there (see sprite_pixels.h).
void MarkTexelBoundaries(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1,
                         int side, std::vector<bool>* marks) {
  auto onBoundary = [side](double start, double end, double at, double from, double to) {
    const double texel = (start + (at - from) * (end - start) / (to - from)) * side;
    return std::fabs(texel - std::nearbyint(texel)) < 1e-3;
  };
  const int x0 = std::max(SpriteCanvas::kViewLeft, static_cast<int>(std::ceil(std::min(left, right))));
  const int x1 = std::min(SpriteCanvas::kViewRight, static_cast<int>(std::ceil(std::max(left, right))));
  const int y0 = std::max(SpriteCanvas::kViewTop, static_cast<int>(std::ceil(top)));
  const int y1 = std::min(SpriteCanvas::kViewBottom, static_cast<int>(std::ceil(bottom)));
  for (int y = y0; y < y1; ++y) {
    const bool row = onBoundary(v0, v1, y, top, bottom);
    for (int x = x0; x < x1; ++x) {
      if (row || onBoundary(u0, u1, x, left, right)) (*marks)[static_cast<size_t>(y) * kWidth + x] = true;
    }
  }
}

TEST(QuadRows, SpritesDrawWhatTheGeneralPipelineDraws) {
  const SpriteState states[] = {
      {"additive bilinear, padded", 6, true, true, kBlendSrcAlpha, kBlendOne, false, 9},
      {"additive bilinear, padded tight", 6, true, true, kBlendSrcAlpha, kBlendOne, false, 1},
      {"additive bilinear", 6, true, true, kBlendSrcAlpha, kBlendOne, false, 0},
      {"additive point, padded", 6, false, true, kBlendSrcAlpha, kBlendOne, false, 9},
      {"alpha bilinear, padded", 16, true, true, kBlendSrcAlpha, kBlendInvSrcAlpha, false, 9},
      {"alpha point, padded, factor alpha", 5, false, true, kBlendSrcAlpha, kBlendInvSrcAlpha, true, 9},
      {"subtractive bilinear, padded", 3, true, true, kBlendZero, kBlendInvSrcColor, false, 9},
      {"multiply bilinear, padded", 8, true, true, kBlendZero, kBlendSrcColor, false, 9},
      {"opaque bilinear, padded, factor alpha", 6, true, false, kBlendOne, kBlendZero, true, 9},
      {"opaque point, padded", 7, false, false, kBlendOne, kBlendZero, false, 9},
      {"one texel, padded", 1, true, true, kBlendSrcAlpha, kBlendOne, false, 9},
      {"two texels, padded tight", 2, true, true, kBlendSrcAlpha, kBlendInvSrcAlpha, false, 1},
  };
  const SpriteShape shapes[] = {
      {"unscaled", 1, 1, 0, 0, 1, 1, 0},
      {"unscaled, a hair wider", 1, 1, 0, 0, 1, 1, 3e-5f},
      {"unscaled, a hair narrower", 1, 1, 0, 0, 1, 1, -5e-5f},
      {"unscaled, wider still", 1, 1, 0, 0, 1, 1, 4e-4f},
      {"stretched down", 1, 2.5f, 0, 0, 1, 1, 0},
      {"scaled up", 1.7f, 1.7f, 0, 0, 1, 1, 0},
      {"shrunk", 0.6f, 0.6f, 0, 0, 1, 1, 0},
      {"part of the picture", 0.5f, 0.5f, 0.25f, 0.5f, 0.75f, 1, 0},
      {"mirrored picture", 1, 1, 1, 1, 0, 0, 0},
      {"picture past its edges", 1.5f, 1.5f, -0.25f, -0.25f, 1.25f, 1.25f, 0},
  };
  // Corners spread over the viewport and across each of its edges and corners, on and
  // between pixels.
  const float subPixel[] = {0.0f, 0.25f, 0.5f, 0.999f, 0.37f};
  struct Place {
    float x, y;
  };
  std::vector<Place> places;
  for (int i = 0; i < 5; ++i) places.push_back({12.0f + 14.0f * i + subPixel[i], 10.0f + 11.0f * i + subPixel[4 - i]});
  const float viewLeft = SpriteCanvas::kViewLeft, viewTop = SpriteCanvas::kViewTop;
  const float viewRight = SpriteCanvas::kViewRight, viewBottom = SpriteCanvas::kViewBottom;
  for (const float k : {-0.75f, -0.5f, -0.25f, 0.0f}) {
    places.push_back({viewLeft + k * 8, 30.3f});  // sprites are up to a few texture sides wide
    places.push_back({viewRight + k * 8, 40.6f});
    places.push_back({40.2f, viewTop + k * 8});
    places.push_back({50.9f, viewBottom + k * 8});
  }
  places.push_back({viewLeft - 3.5f, viewTop - 2.25f});
  places.push_back({viewRight - 2.75f, viewBottom - 3.5f});
  for (const SpriteState& state : states) {
    SCOPED_TRACE(state.name);
    for (const SpriteShape& shape : shapes) {
      SCOPED_TRACE(shape.name);
      SpriteCanvas fast(state), general(state), sprites(state);
      ASSERT_TRUE(fast.Eligible());
      general.Context().generalSpansOnly = true;
      // One raster for every place, as the device keeps one for a draw's sprites.
      SpriteRaster raster(sprites.Context());
      std::vector<bool> onTexelBoundary(kWidth * kHeight);
      const float colours[][4] = {{255, 255, 255, 255}, {30, 200, 90, 128}, {254.6f, 0.4f, 127.5f, 3}};
      int drawn = 0;
      for (const Place& place : places) {
        const float* colour = colours[drawn % 3];
        const float width = shape.width * state.textureSide, height = shape.height * state.textureSide;
        Quad q;
        auto corner = [&](float x, float y, float u, float v) {
          RasterVertex r = Corner(x, y, u, v, 1);
          for (int k = 0; k < 4; ++k) r.color[k] = colour[k];
          return r;
        };
        const float right = place.x + width + shape.widthNudge, bottom = place.y + height;
        q.a = corner(place.x, place.y, shape.u0, shape.v0);
        q.b = corner(right, place.y, shape.u1, shape.v0);
        q.c = corner(place.x, bottom, shape.u0, shape.v1);
        q.d = corner(right, bottom, shape.u1, shape.v1);
        EXPECT_TRUE(RasterQuad(fast.Context(), q.a, q.b, q.c, q.d)) << place.x << ", " << place.y;
        EXPECT_TRUE(raster.Draw(ScreenSprite{place.x, place.y, right, bottom, shape.u0, shape.v0, shape.u1, shape.v1,
                                             PackFlatColour(colour)}))
            << place.x << ", " << place.y;
        RasterTriangle(general.Context(), q.a, q.b, q.c);
        RasterTriangle(general.Context(), q.b, q.d, q.c);
        MarkTexelBoundaries(place.x, place.y, right, bottom, shape.u0, shape.v0, shape.u1, shape.v1, state.textureSide,
                            &onTexelBoundary);
        ++drawn;
      }
      const int at = FirstDifference(fast.Pixels(), general.Pixels());
      EXPECT_EQ(at, -1) << "first at " << at % kWidth << ", " << at / kWidth;
      // The sprite raster: the same pixels, colours as near as sprite_pixels.h says (a
      // one-texel picture leaves nothing to sample differently, so there exactly).
      const bool oneTexel = state.textureSide == 1;
      const soft_test::PixelDifference d = soft_test::ComparePixels(
          sprites.Pixels(), general.Pixels(), state.linear || oneTexel ? nullptr : &onTexelBoundary);
      EXPECT_LE(d.largest, state.linear && !oneTexel ? soft_test::kBilinearTolerance : 0)
          << "sprite raster: " << d.differing << " pixels differ, the first at " << d.firstAt % kWidth << ", "
          << d.firstAt / kWidth;
    }
  }
}

// The sprite raster declines what the quad walk of RasterQuad would not draw as a sprite,
// drawing nothing; the caller then draws the two triangles.
TEST(QuadRows, SpriteRasterDeclinesWithoutDrawing) {
  const SpriteState state{"additive bilinear, padded", 6, true, true, kBlendSrcAlpha, kBlendOne, false, 9};
  const float inf = INFINITY;
  struct Case {
    const char* name;
    ScreenSprite sprite;
    uint32_t cull;
    bool generalOnly;
  };
  const Case cases[] = {
      {"upside down", {10, 20, 16, 14, 0, 0, 1, 1, 0xFFFFFFFF}, kCullNone, false},
      {"no width", {10, 10, 10, 16, 0, 0, 1, 1, 0xFFFFFFFF}, kCullNone, false},
      {"wider than a chunk's spans", {2, 3, 66, 9, 0, 0, 1, 1, 0xFFFFFFFF}, kCullNone, false},
      {"taller than the rows it keeps", {2, 3, 8, 70, 0, 0, 1, 1, 0xFFFFFFFF}, kCullNone, false},
      {"an infinite corner", {2, 3, inf, 9, 0, 0, 1, 1, 0xFFFFFFFF}, kCullNone, false},
      {"an infinite texture coordinate", {2, 3, 8, 9, 0, 0, inf, 1, 0xFFFFFFFF}, kCullNone, false},
      {"texels past fixed point", {10, 10, 16, 16, 3000, 0, 3001, 1, 0xFFFFFFFF}, kCullNone, false},
      {"culled", {10, 10, 16, 16, 0, 0, 1, 1, 0xFFFFFFFF}, kCullClockwise, false},
      {"mirrored and culled", {16, 10, 10, 16, 0, 0, 1, 1, 0xFFFFFFFF}, kCullCounterClockwise, false},
      {"every pixel through the general pipeline", {10, 10, 16, 16, 0, 0, 1, 1, 0xFFFFFFFF}, kCullNone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteCanvas canvas(state), untouched(state);
    canvas.Context().cullMode = c.cull;
    canvas.Context().generalSpansOnly = c.generalOnly;
    SpriteRaster raster(canvas.Context());
    EXPECT_FALSE(raster.Draw(c.sprite));
    EXPECT_EQ(FirstDifference(canvas.Pixels(), untouched.Pixels()), -1);
  }
}

}  // namespace
