// Pictures drawn upright but scaled (stretched, shrunk, mirrored, cut from a larger
// picture) keep v fixed along each row, which the fast spans use to blend each texel column
// down once per row; drawn at their size between pixels, a row's first or last pixel reads
// one column past the picture's side. Whatever the scale, offset, blend state or clipping,
// they must leave exactly the pixels the general pipeline leaves, drawn as a fan (one
// rectangle) or as the two triangles of a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/soft/primitive_raster.h"
#include "platform/soft/span_pipeline.h"

namespace {

using namespace platform;
using namespace platform::soft;

constexpr int kCanvasWidth = 200, kCanvasHeight = 120;

struct DrawState {
  const char* name;
  bool linear;
  bool blend;
  uint32_t srcBlend, destBlend;
  bool alphaFromFactor;  // alpha from the texture factor instead of texel x colour
  PixelLayout target;
  int textureWidth, textureHeight;
};

// A target of random pixels, a picture with many alphas (0 among them) and colours that
// differ in every channel, and a pipeline for one DrawState.
class Canvas {
 public:
  Canvas(const DrawState& s, bool viewport) : pixels_(kCanvasWidth * kCanvasHeight) {
    std::mt19937 rng(17);
    for (uint32_t& p : pixels_) p = rng();
    const int w = s.textureWidth, h = s.textureHeight;
    texels_.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        texels_[y * w + x] = static_cast<uint32_t>((x * 7 + y * 31) % 256) << 24 |
                             static_cast<uint32_t>(x * 41 + 13) % 256 << 16 |
                             static_cast<uint32_t>(y * 37 + 29) % 256 << 8 |
                             static_cast<uint32_t>((x ^ y) * 23 + 3) % 256;
    pipeline_.target = reinterpret_cast<uint8_t*>(pixels_.data());
    pipeline_.targetPitch = kCanvasWidth * 4;
    pipeline_.targetLayout = s.target;
    pipeline_.textured = true;
    pipeline_.texture = TextureView{texels_.data(), w, h, w, 0};
    pipeline_.magLinear = pipeline_.minLinear = s.linear;
    if (s.alphaFromFactor) {
      pipeline_.alphaOp = kTextureOpSelectArg1;
      pipeline_.alphaArg1 = kTextureArgFactor;
      pipeline_.textureFactor = 0xB0FFFFFFu;
    }
    pipeline_.alphaTest = true;
    pipeline_.alphaFunc = kCompareGreaterEqual;
    pipeline_.alphaRef = 40;
    pipeline_.blend = s.blend;
    pipeline_.srcBlend = s.srcBlend;
    pipeline_.destBlend = s.destBlend;
    pipeline_.Prepare();
    context_.pipeline = &pipeline_;
    context_.clipLeft = viewport ? 9 : 0;
    context_.clipTop = viewport ? 6 : 0;
    context_.clipRight = viewport ? 151 : kCanvasWidth;
    context_.clipBottom = viewport ? 93 : kCanvasHeight;
  }

  bool Eligible() const { return pipeline_.fastEligible; }
  RasterContext& Context() { return context_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  std::vector<uint32_t> pixels_, texels_;
  PixelPipeline pipeline_;
  RasterContext context_;
};

struct StretchShape {
  const char* name;
  float width, height;  // on screen, in pixels; 0: the picture's
  float u0, v0, u1, v1;  // texture coordinates at the top-left and bottom-right corners
};

struct StretchedQuad {
  RasterVertex a, b, c, d;  // top-left, top-right, bottom-left, bottom-right
};

StretchedQuad MakeQuad(float x, float y, const StretchShape& shape, const DrawState& state, const float* colour) {
  auto corner = [&](float cx, float cy, float u, float v) {
    RasterVertex r;
    r.x = cx, r.y = cy, r.u = u, r.v = v;
    for (int k = 0; k < 4; ++k) r.color[k] = colour[k];
    return r;
  };
  const float right = x + (shape.width > 0 ? shape.width : static_cast<float>(state.textureWidth));
  const float bottom = y + (shape.height > 0 ? shape.height : static_cast<float>(state.textureHeight));
  return {corner(x, y, shape.u0, shape.v0), corner(right, y, shape.u1, shape.v0), corner(x, bottom, shape.u0, shape.v1),
          corner(right, bottom, shape.u1, shape.v1)};
}

int FirstDifference(const std::vector<uint32_t>& x, const std::vector<uint32_t>& y, PixelLayout layout) {
  // The unused byte of an X8R8G8B8 target is not compared.
  const uint32_t keep = layout == PixelLayout::X8R8G8B8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
  for (size_t i = 0; i < x.size(); ++i)
    if ((x[i] & keep) != (y[i] & keep)) return static_cast<int>(i);
  return -1;
}

TEST(StretchedRows, ScaledPicturesDrawWhatTheGeneralPipelineDraws) {
  const PixelLayout argb = PixelLayout::A8R8G8B8, xrgb = PixelLayout::X8R8G8B8;
  const DrawState states[] = {
      {"alpha bilinear", true, true, kBlendSrcAlpha, kBlendInvSrcAlpha, false, xrgb, 64, 64},
      {"alpha bilinear, alpha target, odd picture", true, true, kBlendSrcAlpha, kBlendInvSrcAlpha, false, argb, 37, 11},
      {"additive bilinear", true, true, kBlendSrcAlpha, kBlendOne, false, argb, 20, 20},
      {"subtractive bilinear", true, true, kBlendZero, kBlendInvSrcColor, false, argb, 13, 9},
      {"multiply bilinear", true, true, kBlendZero, kBlendSrcColor, false, argb, 16, 16},
      {"opaque bilinear, factor alpha", true, false, kBlendOne, kBlendZero, true, xrgb, 24, 24},
      {"alpha point", false, true, kBlendSrcAlpha, kBlendInvSrcAlpha, false, argb, 16, 16},
      {"one texel wide", true, true, kBlendSrcAlpha, kBlendInvSrcAlpha, false, argb, 1, 4},
      {"two texels wide", true, true, kBlendSrcAlpha, kBlendInvSrcAlpha, false, argb, 2, 3},
      {"wide picture", true, true, kBlendSrcAlpha, kBlendInvSrcAlpha, false, argb, 300, 8},
  };
  const StretchShape shapes[] = {
      {"at the picture's size", 0, 0, 0, 0, 1, 1},
      {"stretched by 9/8", 72, 72, 0, 0, 1, 1},
      {"stretched along x only", 90, 20, 0, 0, 1, 1},
      {"doubled", 33, 28, 0, 0, 1, 1},
      {"wider than a chunk", 150, 30, 0, 0, 1, 1},
      {"shrunk a little", 50, 40, 0, 0, 1, 1},
      {"shrunk to a third", 30, 20, 0, 0, 1, 1},
      {"mirrored", 47, 35, 1, 0, 0, 1},
      {"upside down", 47, 35, 0, 1, 1, 0},
      {"part of the picture", 40, 30, 0.25f, 0.5f, 0.75f, 0.8f},
      {"past the picture's edges", 60, 50, -0.3f, -0.2f, 1.3f, 1.25f},
      {"above and below the picture", 30, 30, 0.1f, -2.0f, 0.9f, 3.0f},
      {"a thin strip", 80, 3, 0.2f, 0.5f, 0.7f, 0.5f},
  };
  struct Place {
    float x, y;
  };
  // On and between pixels, and across every side of the target and of the viewport.
  const Place places[] = {{20.0f, 10.0f},  {31.37f, 17.61f}, {-13.25f, 40.5f}, {160.6f, 70.2f},
                          {70.81f, -9.4f}, {12.5f, 95.75f},  {4.9f, 2.3f},     {140.06f, 88.94f}};
  const float colours[][4] = {{255, 255, 255, 255}, {30, 200, 90, 128}, {254.6f, 0.4f, 127.5f, 3}};
  for (const DrawState& state : states) {
    SCOPED_TRACE(state.name);
    for (const StretchShape& shape : shapes) {
      SCOPED_TRACE(shape.name);
      for (const bool viewport : {false, true}) {
        SCOPED_TRACE(viewport ? "in a viewport" : "whole target");
        Canvas fan(state, viewport), list(state, viewport), general(state, viewport), generalPair(state, viewport);
        ASSERT_TRUE(fan.Eligible());
        general.Context().generalSpansOnly = true;
        generalPair.Context().generalSpansOnly = true;
        int drawn = 0;
        for (const Place& place : places) {
          const StretchedQuad q = MakeQuad(place.x, place.y, shape, state, colours[drawn++ % 3]);
          // A fan a-b-d-c is one rectangle.
          ASSERT_TRUE(RasterRectangle(fan.Context(), q.a, q.b, q.d, q.c));
          ASSERT_TRUE(RasterRectangle(general.Context(), q.a, q.b, q.d, q.c));
          // A list sends the halves a-b-c and b-d-c.
          if (!RasterQuad(list.Context(), q.a, q.b, q.c, q.d)) {
            RasterTrianglePair(list.Context(), q.a, q.b, q.c, q.b, q.d, q.c);
          }
          RasterTriangle(generalPair.Context(), q.a, q.b, q.c);
          RasterTriangle(generalPair.Context(), q.b, q.d, q.c);
        }
        int at = FirstDifference(fan.Pixels(), general.Pixels(), state.target);
        EXPECT_EQ(at, -1) << "fan, first at " << at % kCanvasWidth << ", " << at / kCanvasWidth;
        at = FirstDifference(list.Pixels(), generalPair.Pixels(), state.target);
        EXPECT_EQ(at, -1) << "list, first at " << at % kCanvasWidth << ", " << at / kCanvasWidth;
      }
    }
  }
}

}  // namespace
