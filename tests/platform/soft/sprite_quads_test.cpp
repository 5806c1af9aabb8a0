// Sprites handed to the device as rectangles (DrawSprites) must leave the pixels of the
// indexed triangle list of their lit vertices drawn through the general pipeline, whichever
// way the device takes: the sprite raster under a 2-D transform (the same pixels, colours
// within sprite_pixels.h's tolerance), the triangles for sprites it declines or the clipper
// cuts, the indexed draw under a turning transform (exactly those pixels).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/soft/pixel_convert.h"
#include "platform/soft/soft_device.h"
#include "platform/soft/span_pipeline.h"
#include "tests/platform/soft/device_fixture.h"
#include "tests/platform/soft/sprite_pixels.h"

namespace {

using namespace platform;
using soft_test::DeviceFixture;

constexpr int kSpriteTargetWidth = 72, kSpriteTargetHeight = 56;

enum class Transform { Pixels, PixelsMoved, QuarterTurn };

enum class SpriteQuadShape {
  Unscaled,     // the picture at its size
  Inexact,      // sizes and places floats cannot hold exactly
  Scaled,       // larger than the picture
  Frames,       // a part of the picture each, as animation frames are
  Mirrored,     // right before left, bottom above top: the triangles' own walk
  Large,        // wider and taller than the sprite raster takes
  NearPlane,    // some sprites behind the near plane
};

struct SpriteCase {
  const char* name;
  uint32_t srcBlend, destBlend;  // kBlendOne, kBlendZero: no blending
  uint32_t filter;
  SpriteQuadShape shape;
  Transform transform;
  bool viewport;  // a viewport smaller than the target
};

class SpriteQuadsTest : public DeviceFixture {
 protected:
  void SetUp() override { MakeTarget(kSpriteTargetWidth, kSpriteTargetHeight, pixel_formats::kA8R8G8B8); }

  void FillBackground() {
    LockedArea locked;
    ASSERT_EQ(target_->Lock(nullptr, &locked), kDisplayOk);
    std::mt19937 rng(9);
    for (int y = 0; y < kSpriteTargetHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
      for (int x = 0; x < kSpriteTargetWidth; ++x) row[x] = rng();
    }
    ASSERT_EQ(target_->Unlock(), kDisplayOk);
  }

  void UseTransform(Transform t) {
    Matrix4 projection = Matrix4::Identity(), world = Matrix4::Identity();
    projection.m[0][0] = 2.0f / kSpriteTargetWidth;
    projection.m[1][1] = -2.0f / kSpriteTargetHeight;
    projection.m[3][0] = -1.0f;
    projection.m[3][1] = 1.0f;
    if (t == Transform::PixelsMoved) world.m[3][0] = 0.3f, world.m[3][1] = -1.7f, world.m[3][2] = 0.1f;
    if (t == Transform::QuarterTurn) {
      // x' = 56 - y, y' = x: a quarter turn about the target's middle, rows become columns.
      world.m[0][0] = 0, world.m[0][1] = 1, world.m[1][0] = -1, world.m[1][1] = 0, world.m[3][0] = 56;
    }
    device_->SetTransform(TransformKind::World, world);
    device_->SetTransform(TransformKind::Projection, projection);
  }

  // The case's blending, filter and transform; alpha test on (alpha >= 1), lighting off.
  void UseCaseStates(const SpriteCase& c) {
    const bool blend = !(c.srcBlend == kBlendOne && c.destBlend == kBlendZero);
    device_->SetRenderState(RenderState::AlphaBlendEnable, blend ? 1 : 0);
    device_->SetRenderState(RenderState::SrcBlend, c.srcBlend);
    device_->SetRenderState(RenderState::DestBlend, c.destBlend);
    device_->SetRenderState(RenderState::AlphaTestEnable, 1);
    device_->SetRenderState(RenderState::AlphaFunc, kCompareGreaterEqual);
    device_->SetRenderState(RenderState::AlphaRef, 1);
    device_->SetRenderState(RenderState::Lighting, 0);
    SetFilter(c.filter);
    UseTransform(c.transform);
  }

  static std::vector<SpriteQuad> MakeSprites(const SpriteCase& c, int textureSide) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> across(-10.0f, kSpriteTargetWidth + 4.0f), down(-10.0f, kSpriteTargetHeight + 4.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float subPixel[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.999f};
    std::vector<SpriteQuad> sprites;
    for (int i = 0; i < 120; ++i) {
      // The first sprites on the sub-pixel grid, the rest anywhere, the edges included.
      const float x = i < 25 ? 6.0f + 12.0f * (i % 5) + subPixel[i % 5] : across(rng);
      const float y = i < 25 ? 4.0f + 10.0f * (i / 5) + subPixel[i / 5] : down(rng);
      float width = static_cast<float>(textureSide), height = width;
      if (c.shape == SpriteQuadShape::Scaled) width *= 1.7f, height *= 2.3f;
      if (c.shape == SpriteQuadShape::Large) width = 63.5f + 4 * unit(rng), height = 66;
      float x0 = x, y0 = y, x1 = x + width, y1 = y + height;
      if (c.shape == SpriteQuadShape::Inexact) {
        x0 = (x0 + 700.1f) - 700.1f, x1 = (x1 + 700.1f) - 700.1f;
        y0 = (y0 + 500.3f) - 500.3f, y1 = (y1 + 500.3f) - 500.3f;
      }
      if (c.shape == SpriteQuadShape::Mirrored && i % 2 == 0) std::swap(x0, x1);
      if (c.shape == SpriteQuadShape::Mirrored && i % 3 == 0) std::swap(y0, y1);
      float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
      if (c.shape == SpriteQuadShape::Frames) {
        u0 = 0.25f * static_cast<float>(i % 4), u1 = u0 + 0.25f;
        v0 = 0.5f * static_cast<float>(i % 2), v1 = v0 + 0.5f;
      }
      const float z = c.shape == SpriteQuadShape::NearPlane && i % 4 == 1 ? -0.2f : 0.5f;
      const uint32_t colour = (static_cast<uint32_t>(unit(rng) * 255) << 24) | (rng() & 0x00FFFFFF);
      sprites.push_back(SpriteQuad{x0, y0, x1, y1, z, colour, 0xFFFFFFFF, u0, v0, u1, v1});
    }
    return sprites;
  }

  // The sprites as sprites with every fast path on, or as their indexed triangle list
  // with every pixel through the general pipeline.
  FrameImage Draw(const std::vector<SpriteQuad>& sprites, bool asSprites) {
    FillBackground();
    static_cast<soft::SoftDevice&>(*device_).UseGeneralSpansOnly(!asSprites);
    Device3D& device = *device_;
    if (asSprites) {
      // In two calls, as the renderer's batches go.
      EXPECT_EQ(device.DrawSprites(sprites.data(), 50), kDisplayOk);
      EXPECT_EQ(device.DrawSprites(sprites.data() + 50, static_cast<uint32_t>(sprites.size()) - 50), kDisplayOk);
    } else {
      std::vector<LitVertex> vertices(sprites.size() * 4);
      std::vector<uint16_t> indices(sprites.size() * 6);
      SpriteVertices(sprites.data(), static_cast<uint32_t>(sprites.size()), vertices.data(), indices.data());
      EXPECT_EQ(device.DrawIndexedPrimitive(kPrimitiveTriangleList, kVertexFormatLit, vertices.data(),
                                            static_cast<uint32_t>(vertices.size()), indices.data(),
                                            static_cast<uint32_t>(indices.size())),
                kDisplayOk);
    }
    return Target();
  }
};

TEST_F(SpriteQuadsTest, SpritesDrawWhatTheirTrianglesDraw) {
  const uint32_t kLinear = kTextureFilterLinear, kPoint = kTextureFilterPoint;
  const SpriteCase cases[] = {
      {"additive linear", kBlendSrcAlpha, kBlendOne, kLinear, SpriteQuadShape::Unscaled, Transform::Pixels, false},
      {"additive linear inexact", kBlendSrcAlpha, kBlendOne, kLinear, SpriteQuadShape::Inexact, Transform::Pixels, false},
      {"additive linear moved, in a viewport", kBlendSrcAlpha, kBlendOne, kLinear, SpriteQuadShape::Inexact,
       Transform::PixelsMoved, true},
      {"additive point scaled", kBlendSrcAlpha, kBlendOne, kPoint, SpriteQuadShape::Scaled, Transform::Pixels, false},
      {"alpha linear frames", kBlendSrcAlpha, kBlendInvSrcAlpha, kLinear, SpriteQuadShape::Frames, Transform::Pixels, false},
      {"alpha point mirrored", kBlendSrcAlpha, kBlendInvSrcAlpha, kPoint, SpriteQuadShape::Mirrored, Transform::Pixels, false},
      {"additive linear mirrored", kBlendSrcAlpha, kBlendOne, kLinear, SpriteQuadShape::Mirrored, Transform::Pixels, true},
      {"subtractive linear large", kBlendZero, kBlendInvSrcColor, kLinear, SpriteQuadShape::Large, Transform::Pixels, false},
      {"multiply linear", kBlendZero, kBlendSrcColor, kLinear, SpriteQuadShape::Unscaled, Transform::Pixels, false},
      {"opaque point", kBlendOne, kBlendZero, kPoint, SpriteQuadShape::Unscaled, Transform::Pixels, false},
      {"additive linear cut by the near plane", kBlendSrcAlpha, kBlendOne, kLinear, SpriteQuadShape::NearPlane,
       Transform::Pixels, false},
      {"additive linear turned a quarter", kBlendSrcAlpha, kBlendOne, kLinear, SpriteQuadShape::Inexact,
       Transform::QuarterTurn, false},
      {"alpha point turned a quarter", kBlendSrcAlpha, kBlendInvSrcAlpha, kPoint, SpriteQuadShape::Scaled,
       Transform::QuarterTurn, true},
  };
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int kSide = 6;
    auto texture = MakeTexture(kSide, kSide, [](int x, int y) {
      const uint32_t alpha = static_cast<uint32_t>((x + y * kSide) * 255 / (kSide * kSide - 1));
      return alpha << 24 | static_cast<uint32_t>(x * 40 + 15) << 16 | static_cast<uint32_t>(y * 37 + 20) << 8 |
             static_cast<uint32_t>((x ^ y) * 29 + 7);
    });
    ASSERT_NE(texture, nullptr);
    device_->SetTexture(0, texture);
    UseCaseStates(c);
    const Viewport full{0, 0, kSpriteTargetWidth, kSpriteTargetHeight, 0, 1};
    ASSERT_EQ(device_->SetViewport(c.viewport ? Viewport{5, 3, 51, 41, 0, 1} : full), kDisplayOk);

    const std::vector<SpriteQuad> sprites = MakeSprites(c, kSide);
    const FrameImage general = Draw(sprites, false);
    const FrameImage fast = Draw(sprites, true);
    const soft_test::PixelDifference d = soft_test::ComparePixels(fast.pixels, general.pixels);
    // Bilinear sprites may differ by sprite_pixels.h's tolerance right of their diagonal.
    // Nearest ones may not here: their pixel centres meet texel boundaries only where a
    // sprite steps exactly one texel a pixel, where both walks find the same coordinates.
    // Turned a quarter, the sprites are triangles again, drawn exactly as such.
    const bool spriteRaster = c.transform != Transform::QuarterTurn;
    const int allowed = c.filter == kLinear && spriteRaster ? soft_test::kBilinearTolerance : 0;
    EXPECT_LE(d.largest, allowed) << d.differing << " pixels differ, the first at " << d.firstAt % general.width
                                    << ", " << d.firstAt / general.width;
    // Something was drawn at all: the picture is not the background.
    const FrameImage background = (FillBackground(), Target());
    int changed = 0;
    for (int y = 0; y < general.height; ++y)
      for (int x = 0; x < general.width; ++x) changed += general.At(x, y) != background.At(x, y) ? 1 : 0;
    EXPECT_GT(changed, 100);
    ASSERT_EQ(device_->SetViewport(full), kDisplayOk);
  }
}

// Additive bilinear particles drawn with the 256-bit rows (where the processor has them)
// and with the 128-bit ones: the same pixels to the bit, whole or cut by the viewport.
TEST_F(SpriteQuadsTest, WideRowsDrawTheSamePixelsAsNarrowOnes) {
  const SpriteCase cases[] = {
      {"additive linear", kBlendSrcAlpha, kBlendOne, kTextureFilterLinear, SpriteQuadShape::Unscaled, Transform::Pixels, false},
      {"additive linear inexact", kBlendSrcAlpha, kBlendOne, kTextureFilterLinear, SpriteQuadShape::Inexact,
       Transform::Pixels, false},
      {"additive linear in a viewport", kBlendSrcAlpha, kBlendOne, kTextureFilterLinear, SpriteQuadShape::Inexact,
       Transform::PixelsMoved, true},
  };
  for (int side : {6, 3, 8}) {
    for (const SpriteCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << ", " << side << " texels a side");
      auto texture = MakeTexture(side, side, [side](int x, int y) {
        const uint32_t alpha = static_cast<uint32_t>((x + y * side) * 255 / (side * side - 1));
        return alpha << 24 | static_cast<uint32_t>(x * 29 + 15) << 16 | static_cast<uint32_t>(y * 31 + 20) << 8 |
               static_cast<uint32_t>((x ^ y) * 23 + 7);
      });
      ASSERT_NE(texture, nullptr);
      device_->SetTexture(0, texture);
      UseCaseStates(c);
      const Viewport full{0, 0, kSpriteTargetWidth, kSpriteTargetHeight, 0, 1};
      ASSERT_EQ(device_->SetViewport(c.viewport ? Viewport{5, 3, 51, 41, 0, 1} : full), kDisplayOk);
      const std::vector<SpriteQuad> sprites = MakeSprites(c, side);
      soft::AllowWideRuns(false);
      const FrameImage narrow = Draw(sprites, true);
      soft::AllowWideRuns(true);
      const FrameImage wide = Draw(sprites, true);
      const soft_test::PixelDifference d = soft_test::ComparePixels(wide.pixels, narrow.pixels);
      EXPECT_EQ(d.largest, 0) << d.differing << " pixels differ, the first at " << d.firstAt % narrow.width << ", "
                              << d.firstAt / narrow.width;
      ASSERT_EQ(device_->SetViewport(full), kDisplayOk);
    }
  }
}

// Sprites whose texture span gives steps of 2^15 texels a pixel and more (the step is then
// no 32-bit 16.16 number: -2^31 or past it), or almost that much over two pixels from one end
// of the fixed-point range to the other: drawn as their triangles draw them, without an
// overflow on the way.
TEST_F(SpriteQuadsTest, AbsurdTextureStepsDrawAsTheirTrianglesDo) {
  constexpr int kSide = 4;
  auto texture = MakeTexture(kSide, kSide, [](int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(x * 60 + 15) << 16 | static_cast<uint32_t>(y * 70 + 20) << 8 | 0x40u;
  });
  ASSERT_NE(texture, nullptr);
  device_->SetTexture(0, texture);
  const struct {
    const char* what;
    float width;  // pixels
    float u0, u1;
  } spans[] = {
      // A texel step of exactly -2^15 and 2^15 (16.16: -2^31, and 2^31 wrapped to it).
      {"one pixel, step -32768", 1, 0.3f, 0.3f - 8192.0f},
      {"one pixel, step 32768", 1, 0.3f, 0.3f + 8192.0f},
      {"one pixel, step 4e9", 1, 0.3f, 1e9f},
      {"one pixel, step -4e30", 1, 0.3f, -1e30f},
      // Within the range at both ends, but 32767.5 texels apart.
      {"two pixels, step -32767.5", 2, 4096.1f, 4096.1f - 2 * 8191.875f},
  };
  for (const uint32_t filter : {kTextureFilterLinear, kTextureFilterPoint}) {
    for (const auto& span : spans) {
      SCOPED_TRACE(::testing::Message() << span.what << (filter == kTextureFilterLinear ? ", linear" : ", point"));
      UseCaseStates(
          {span.what, kBlendSrcAlpha, kBlendOne, filter, SpriteQuadShape::Unscaled, Transform::Pixels, false});
      std::vector<SpriteQuad> sprites;
      for (int i = 0; i < 60; ++i) {
        const float x = 3.0f + static_cast<float>(i % 10) * 6, y = 2.0f + static_cast<float>(i / 10) * 8;
        sprites.push_back(SpriteQuad{x, y, x + span.width, y + 5, 0.5f, 0xFFFFFFFF, 0xFFFFFFFF, span.u0, 0.2f,
                                     span.u1, 0.9f});
      }
      const FrameImage asSprites = Draw(sprites, true);
      const FrameImage asTriangles = Draw(sprites, false);
      const soft_test::PixelDifference d = soft_test::ComparePixels(asSprites.pixels, asTriangles.pixels);
      EXPECT_LE(d.largest, soft_test::kBilinearTolerance)
          << d.differing << " pixels differ, the first at " << d.firstAt % asSprites.width << ", "
          << d.firstAt / asSprites.width;
    }
  }
}

// The device's answers for sprites are those of its draws: bad arguments, no scene, and a
// surface that is lost.
TEST_F(SpriteQuadsTest, SpritesAnswerAsDrawsDo) {
  const SpriteQuad sprite{2, 2, 8, 8, 0.5f, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 1, 1};
  EXPECT_EQ(device_->DrawSprites(nullptr, 1), kDisplayInvalidArgument);
  EXPECT_EQ(device_->DrawSprites(nullptr, 0), kDisplayOk);
  EXPECT_EQ(device_->DrawSprites(&sprite, 1), kDisplayOk);
  ASSERT_EQ(device_->EndScene(), kDisplayOk);
  EXPECT_EQ(device_->DrawSprites(&sprite, 1), kDisplaySceneNotInScene);
  ASSERT_EQ(device_->BeginScene(), kDisplayOk);
}

}  // namespace
