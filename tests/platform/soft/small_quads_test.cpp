// Scattered small textured quads drawn as indexed triangle lists (the way particles are
// drawn) go through the bound spans and the pairwise triangle walk; every case must leave
// exactly the pixels the general pipeline leaves, triangle by triangle.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/soft/pixel_convert.h"
#include "platform/soft/span_pipeline.h"
#include "tests/platform/soft/device_fixture.h"

namespace {

using namespace platform;
using soft_test::DeviceFixture;

// Distorted: the last corner pulled aside, so the quad's two triangles map the texture
// differently and a row must not be drawn as one run across both.
// Inexact: sizes and places that floats cannot hold exactly, so that the two triangles of a
// quad round their texture coordinates a little differently (as particles far from the
// origin do).
enum class Shape { Unscaled, Scaled, Shrunk, Turned, Distorted, Inexact };

struct SmallQuadCase {
  const char* name;
  bool blend;
  uint32_t srcBlend, destBlend;
  uint32_t filter;
  float size;  // edge in pixels before scaling
  Shape shape;
  bool litVertices;  // through the transform and clipper instead of screen vertices
  int textureSide;
  bool viewport;  // a viewport smaller than the target
};

constexpr int kTargetWidth = 56, kTargetHeight = 44;

class SmallQuadsTest : public DeviceFixture {
 protected:
  void SetUp() override { MakeTarget(kTargetWidth, kTargetHeight, pixel_formats::kA8R8G8B8); }

  // Random opaque and translucent background pixels, so blending has something to show.
  void FillBackground(uint32_t seed) {
    LockedArea locked;
    ASSERT_EQ(target_->Lock(nullptr, &locked), kDisplayOk);
    std::mt19937 rng(seed);
    for (int y = 0; y < kTargetHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
      for (int x = 0; x < kTargetWidth; ++x) row[x] = rng();
    }
    ASSERT_EQ(target_->Unlock(), kDisplayOk);
  }

  // Draws `count` quads the way the 2-D particle renderer lays them out, four vertices a
  // quad and two triangles through the index list.
  void DrawQuads(const SmallQuadCase& c, int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> across(-10.0f, kTargetWidth + 10.0f), down(-10.0f, kTargetHeight + 10.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<LitVertex> lit;
    std::vector<TransformedVertex> screen;
    std::vector<uint16_t> indices;
    const float subPixel[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.999f};
    for (int q = 0; q < count; ++q) {
      // The first quads sit on the sub-pixel grid; the rest anywhere, edges included.
      const float x = q < 25 ? 8.0f + 9.0f * (q % 5) + subPixel[q % 5] : across(rng);
      const float y = q < 25 ? 6.0f + 7.0f * (q / 5) + subPixel[q / 5] : down(rng);
      float scale = 1.0f, angle = 0.0f;
      if (c.shape == Shape::Scaled) scale = 1.7f;
      if (c.shape == Shape::Shrunk) scale = 0.6f;
      if (c.shape == Shape::Turned) angle = 0.52f + unit(rng);
      if (c.shape == Shape::Inexact) scale = 1.0f + 0.0007f * unit(rng);
      const float half = 0.5f * c.size * scale;
      const float cs = std::cos(angle) * half, sn = std::sin(angle) * half;
      const uint32_t colour = (static_cast<uint32_t>(unit(rng) * 255) << 24) | (rng() & 0x00FFFFFF);
      // Now and then a quad the near or far plane cuts, for the clipper's path.
      const float z = c.litVertices && q % 7 == 3 ? -0.3f : 0.5f;
      const float corners[4][4] = {{-1, -1, 0, 0}, {1, -1, 1, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}};
      const uint16_t first = static_cast<uint16_t>(4 * q);
      for (const auto& k : corners) {
        float vx = x + k[0] * cs - k[1] * sn, vy = y + k[0] * sn + k[1] * cs;
        if (c.shape == Shape::Inexact) vx = (vx + 1000.1f) - 1000.1f, vy = (vy + 700.3f) - 700.3f;
        if (c.shape == Shape::Distorted && &k == &corners[3]) vx += 0.4f + unit(rng), vy -= 0.3f;
        lit.push_back(LitVertex{vx, vy, k[1] < 0 ? z : 0.5f, 0, colour, 0xFFFFFFFF, k[2], k[3]});
        screen.push_back(soft_test::Tv(vx, vy, colour, k[2], k[3]));
      }
      for (int i : {0, 1, 2, 1, 3, 2}) indices.push_back(static_cast<uint16_t>(first + i));
    }
    // An odd triangle at the end goes alone.
    indices.insert(indices.end(), {0, 1, 2});
    const DisplayResult result =
        c.litVertices ? device_->DrawIndexedPrimitive(kPrimitiveTriangleList, kVertexFormatLit, lit.data(),
                                                      static_cast<uint32_t>(lit.size()), indices.data(),
                                                      static_cast<uint32_t>(indices.size()))
                      : device_->DrawIndexedPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, screen.data(),
                                                      static_cast<uint32_t>(screen.size()), indices.data(),
                                                      static_cast<uint32_t>(indices.size()));
    ASSERT_EQ(result, kDisplayOk);
  }

  // Screen pixels to clip space, as the 2-D projection does.
  void UsePixelProjection() {
    Matrix4 m = Matrix4::Identity();
    m.m[0][0] = 2.0f / kTargetWidth;
    m.m[1][1] = -2.0f / kTargetHeight;
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    device_->SetTransform(TransformKind::Projection, m);
  }

  FrameImage Draw(const SmallQuadCase& c, bool general) {
    FillBackground(5);
    static_cast<soft::SoftDevice&>(*device_).UseGeneralSpansOnly(general);
    DrawQuads(c, 90, 17);
    return Target();
  }
};

TEST_F(SmallQuadsTest, QuadListsDrawWhatTheGeneralPipelineDraws) {
  const uint32_t kLinear = kTextureFilterLinear, kPoint = kTextureFilterPoint;
  const SmallQuadCase cases[] = {
      {"additive linear", true, kBlendSrcAlpha, kBlendOne, kLinear, 6, Shape::Unscaled, false, 6, false},
      {"additive linear lit", true, kBlendSrcAlpha, kBlendOne, kLinear, 6, Shape::Unscaled, true, 6, false},
      {"additive linear in a viewport", true, kBlendSrcAlpha, kBlendOne, kLinear, 6, Shape::Unscaled, true, 6, true},
      {"additive linear inexact", true, kBlendSrcAlpha, kBlendOne, kLinear, 6, Shape::Inexact, false, 6, false},
      {"additive linear inexact lit", true, kBlendSrcAlpha, kBlendOne, kLinear, 6, Shape::Inexact, true, 6, true},
      {"alpha point inexact", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kPoint, 7, Shape::Inexact, false, 6, false},
      {"additive point", true, kBlendSrcAlpha, kBlendOne, kPoint, 6, Shape::Unscaled, false, 6, false},
      {"additive linear one pixel", true, kBlendSrcAlpha, kBlendOne, kLinear, 1.3f, Shape::Unscaled, false, 6, false},
      {"additive linear wide", true, kBlendSrcAlpha, kBlendOne, kLinear, 37, Shape::Scaled, false, 16, false},
      {"additive linear past a chunk", true, kBlendSrcAlpha, kBlendOne, kLinear, 50, Shape::Scaled, true, 16, false},
      {"subtractive linear", true, kBlendZero, kBlendInvSrcColor, kLinear, 6, Shape::Unscaled, false, 6, false},
      {"subtractive point scaled", true, kBlendZero, kBlendInvSrcColor, kPoint, 7, Shape::Scaled, true, 6, true},
      {"alpha linear", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kLinear, 6, Shape::Unscaled, false, 6, false},
      {"alpha linear shrunk", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kLinear, 16, Shape::Shrunk, false, 16, false},
      {"alpha linear turned", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kLinear, 9, Shape::Turned, true, 6, true},
      {"alpha point turned", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kPoint, 9, Shape::Turned, false, 16, false},
      {"additive linear distorted", true, kBlendSrcAlpha, kBlendOne, kLinear, 12, Shape::Distorted, false, 6, false},
      {"alpha point distorted", true, kBlendSrcAlpha, kBlendInvSrcAlpha, kPoint, 12, Shape::Distorted, true, 6, false},
      {"multiply linear", true, kBlendZero, kBlendSrcColor, kLinear, 6, Shape::Unscaled, false, 6, false},
      {"opaque linear", false, kBlendOne, kBlendZero, kLinear, 8, Shape::Unscaled, false, 6, false},
      {"opaque point turned", false, kBlendOne, kBlendZero, kPoint, 8, Shape::Turned, true, 6, false},
  };
  for (const SmallQuadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int side = c.textureSide;
    // Every alpha from clear to opaque, colours that differ in every channel.
    auto texture = MakeTexture(side, side, [side](int x, int y) {
      const uint32_t alpha = static_cast<uint32_t>((x + y * side) * 255 / (side * side - 1));
      return alpha << 24 | static_cast<uint32_t>(x * 40 + 15) << 16 | static_cast<uint32_t>(y * 37 + 20) << 8 |
             static_cast<uint32_t>((x ^ y) * 29 + 7);
    });
    ASSERT_NE(texture, nullptr);
    device_->SetTexture(0, texture);
    device_->SetRenderState(RenderState::AlphaBlendEnable, c.blend ? 1 : 0);
    device_->SetRenderState(RenderState::SrcBlend, c.srcBlend);
    device_->SetRenderState(RenderState::DestBlend, c.destBlend);
    device_->SetRenderState(RenderState::AlphaTestEnable, 1);
    device_->SetRenderState(RenderState::AlphaFunc, kCompareGreaterEqual);
    device_->SetRenderState(RenderState::AlphaRef, 1);
    SetFilter(c.filter);
    if (c.litVertices) UsePixelProjection();
    const Viewport full{0, 0, kTargetWidth, kTargetHeight, 0, 1};
    ASSERT_EQ(device_->SetViewport(c.viewport ? Viewport{5, 3, 41, 33, 0, 1} : full), kDisplayOk);

    const FrameImage general = Draw(c, true);
    const FrameImage fast = Draw(c, false);
    ASSERT_EQ(general.width, fast.width);
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < general.height; ++y) {
      for (int x = 0; x < general.width; ++x) {
        if (general.At(x, y) != fast.At(x, y) && differing++ == 0) firstX = x, firstY = y;
      }
    }
    EXPECT_EQ(differing, 0) << "first at " << firstX << ", " << firstY;
    ASSERT_EQ(device_->SetViewport(full), kDisplayOk);
    device_->SetTransform(TransformKind::Projection, Matrix4::Identity());
  }
}

// Bound spans find a chunk's texel coordinates with their own copy of the fused span's
// arithmetic; it must agree with it everywhere, including where stepping gives up.
TEST(BoundSpans, LocateAgreesWithTheFusedSpansTexelSteps) {
  std::vector<uint32_t> texels(16 * 16, 0xFF808080u);
  soft::PixelPipeline p;
  p.textured = true;
  p.texture = soft::TextureView{texels.data(), 16, 16, 16, 0};
  p.Prepare();
  ASSERT_TRUE(p.fastEligible);
  const float nan = std::nanf(""), inf = INFINITY;
  struct Coordinates {
    float s, ds, t, dt;
  };
  const Coordinates table[] = {
      {0.03125f, 1.0f / 16, 0.5f, 0.0f},       {-0.2f, 0.061f, 1.3f, -0.02f},  {0.0f, 0.0f, -0.0f, 0.0f},
      {1023.9f, 1.0f / 16, 0.0f, 0.0f},        {1023.9f, 1.0f, 2.0f, 0.5f},    {-1024.5f, 0.001f, 0.2f, 0.0f},
      {nan, 0.1f, 0.0f, 0.0f},                 {0.5f, nan, 0.5f, 0.0f},        {0.5f, 0.1f, inf, 0.0f},
      {0.5f, inf, 0.5f, 0.0f},                 {3e9f, 0.0f, 0.0f, 0.0f},       {0.1f, 1e30f, 0.1f, 0.0f},
  };
  for (const bool linear : {false, true}) {
    soft::SpanMode m;
    m.linear = linear;
    for (const Coordinates& c : table) {
      for (const float offset : {0.0f, 64.0f, 128.0f}) {
        for (const int n : {1, 2, 7, 64}) {
          const float colour[4] = {255, 255, 255, 255};
          soft::BoundSpans bound;
          ASSERT_TRUE(bound.Bind(p, m, colour, c.ds, c.dt));
          soft::SpanAttributes a;
          a.s = c.s, a.ds = c.ds, a.t = c.t, a.dt = c.dt;
          int32_t u0 = 0, du = 0, v0 = 0, dv = 0;
          soft::TexelRun run;
          const bool expected = soft::AffineTexelSteps(p, m, a, offset, n, &u0, &du, &v0, &dv);
          SCOPED_TRACE(testing::Message() << "s " << c.s << " ds " << c.ds << " t " << c.t << " offset " << offset
                                          << " n " << n << " linear " << linear);
          ASSERT_EQ(bound.Locate(c.s, c.t, offset, 3, n, &run), expected);
          if (!expected) continue;
          EXPECT_EQ(run.x0, 3);
          EXPECT_EQ(run.x1, 3 + n);
          EXPECT_EQ(run.u0, u0);
          EXPECT_EQ(run.du, du);
          EXPECT_EQ(run.v0, v0);
          EXPECT_EQ(run.dv, dv);
        }
      }
    }
  }
}

TEST(BoundSpans, RunsJoinOnlyWhereTheyWouldSampleAlikeUnderOneColour) {
  std::vector<uint32_t> texels(16 * 16, 0xFF808080u);
  soft::PixelPipeline p;
  p.textured = true;
  p.texture = soft::TextureView{texels.data(), 16, 16, 16, 0};
  p.Prepare();
  const float white[4] = {255, 255, 255, 255}, grey[4] = {128, 128, 128, 255};
  soft::SpanMode m;
  soft::BoundSpans one, same, other;
  ASSERT_TRUE(one.Bind(p, m, white, 1.0f / 16, 0.0f));
  ASSERT_TRUE(same.Bind(p, m, white, 1.0f / 16, 0.0f));
  ASSERT_TRUE(other.Bind(p, m, grey, 1.0f / 16, 0.0f));
  const soft::TexelRun run{4, 7, 0x18000, 0x10000, 0x28000, 0};
  struct Case {
    const char* name;
    soft::TexelRun next;
    const soft::BoundSpans* spans;
    bool joins;
  };
  const Case cases[] = {
      {"steps on", {7, 9, 0x48000, 0x10000, 0x28000, 0}, &same, true},
      {"another colour", {7, 9, 0x48000, 0x10000, 0x28000, 0}, &other, false},
      {"a gap", {8, 9, 0x48000, 0x10000, 0x28000, 0}, &same, false},
      {"u off below the weights", {7, 9, 0x480FF, 0x10000, 0x28000, 0}, &same, true},
      {"v off below the weights", {7, 9, 0x48000, 0x10000, 0x28001, 0}, &same, true},
      {"u off in the weights", {7, 9, 0x48100, 0x10000, 0x28000, 0}, &same, false},
      {"v off in the weights", {7, 9, 0x48000, 0x10000, 0x27FFF, 0}, &same, false},
      {"another step", {7, 9, 0x48000, 0x0FFFF, 0x28000, 0}, &same, false},
  };
  for (const Case& c : cases) EXPECT_EQ(one.Continues(*c.spans, run, c.next), c.joins) << c.name;
  // Steps with a lowest byte of their own carry into the weights: only exact coordinates join.
  const soft::TexelRun fine{4, 7, 0x18000, 0x10080, 0x28000, 0};
  EXPECT_TRUE(one.Continues(same, fine, {7, 9, 0x48180, 0x10080, 0x28000, 0}));
  EXPECT_FALSE(one.Continues(same, fine, {7, 9, 0x48181, 0x10080, 0x28000, 0}));
}

}  // namespace
