// Depth test and writes, untransformed vertices through the transforms, clipping at the
// near plane, lighting of vertices with normals, and 16-bit render targets.
#include <cmath>

#include "tests/platform/soft/device_fixture.h"

namespace soft_test {
namespace {

using namespace platform;

Matrix4 Perspective(float fovY, float aspect, float zn, float zf) {
  const float h = 1.0f / std::tan(fovY / 2), w = h / aspect, q = zf / (zf - zn);
  Matrix4 m{};
  m.m[0][0] = w;
  m.m[1][1] = h;
  m.m[2][2] = q;
  m.m[2][3] = 1;
  m.m[3][2] = -q * zn;
  return m;
}

using Depth = DeviceFixture;

TEST_F(Depth, NearerPixelsWinUnderLessEqualAndWritesCanBeTurnedOff) {
  MakeTarget(16, 16, pixel_formats::kX8R8G8B8, /*withDepth=*/true);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFF0000, 0, 0, 1, 1, 0.3f), kDisplayOk);  // red, near
  ASSERT_EQ(Quad(-0.5f, -0.5f, 7.5f, 15.5f, 0xFF00FF00, 0, 0, 1, 1, 0.6f), kDisplayOk);   // green, behind
  ASSERT_EQ(Quad(7.5f, -0.5f, 15.5f, 15.5f, 0xFF0000FF, 0, 0, 1, 1, 0.3f), kDisplayOk);   // blue, equal depth
  FrameImage image = Target();
  EXPECT_EQ(image.At(2, 2), 0xFFFF0000u);
  EXPECT_EQ(image.At(12, 2), 0xFF0000FFu);

  device_->SetRenderState(RenderState::ZWriteEnable, 0);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFFFFFF, 0, 0, 1, 1, 0.1f), kDisplayOk);  // passes, not written
  ASSERT_EQ(Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFF808080, 0, 0, 1, 1, 0.2f), kDisplayOk);  // passes against 0.3
  EXPECT_EQ(Target().At(2, 2), 0xFF808080u);

  device_->SetRenderState(RenderState::ZFunc, kCompareGreater);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFF00FFFF, 0, 0, 1, 1, 0.2f), kDisplayOk);
  EXPECT_EQ(Target().At(2, 2), 0xFF808080u);

  device_->SetRenderState(RenderState::ZEnable, 0);  // no test at all
  ASSERT_EQ(Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFF00FFFF, 0, 0, 1, 1, 0.9f), kDisplayOk);
  EXPECT_EQ(Target().At(2, 2), 0xFF00FFFFu);
}

TEST_F(Depth, ClearResetsTheDepthOfTheViewportOnly) {
  MakeTarget(16, 16, pixel_formats::kX8R8G8B8, true);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFFFF0000, 0, 0, 1, 1, 0.1f), kDisplayOk);
  ASSERT_EQ(device_->SetViewport(Viewport{0, 0, 8, 16, 0, 1}), kDisplayOk);
  ASSERT_EQ(device_->Clear(kClearDepth, 0, 1.0f), kDisplayOk);
  ASSERT_EQ(device_->SetViewport(Viewport{0, 0, 16, 16, 0, 1}), kDisplayOk);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFF00FF00, 0, 0, 1, 1, 0.5f), kDisplayOk);
  FrameImage image = Target();
  EXPECT_EQ(image.At(3, 3), 0xFF00FF00u);
  EXPECT_EQ(image.At(12, 3), 0xFFFF0000u);
}

TEST_F(Depth, PerspectiveFloorClippedAtTheNearPlaneMatchesTheReference) {
  // A checkered floor running from behind the camera into the distance, with wrapping
  // texture coordinates and bilinear filtering.
  MakeTarget(64, 48, pixel_formats::kX8R8G8B8, true);
  auto texture = MakeTexture(8, 8, [](int x, int y) { return (x / 4 + y / 4) % 2 ? 0xFFE0E0E0u : 0xFF2050A0u; });
  device_->SetTexture(0, texture);
  SetFilter(kTextureFilterLinear);
  device_->SetTextureStageState(0, TextureStageState::AddressU, kTextureAddressWrap);
  device_->SetTextureStageState(0, TextureStageState::AddressV, kTextureAddressWrap);
  device_->SetTransform(TransformKind::Projection, Perspective(1.2f, 64.0f / 48.0f, 0.5f, 100.0f));
  LitVertex floor[4] = {{-10, -1, -5, 0, 0xFFFFFFFF, 0, 0, 0},
                        {10, -1, -5, 0, 0xFFFFFFFF, 0, 8, 0},
                        {10, -1, 40, 0, 0xFF404040, 0, 8, 18},
                        {-10, -1, 40, 0, 0xFF404040, 0, 0, 18}};
  ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleFan, kVertexFormatLit, floor, 4), kDisplayOk);
  FrameImage image = Target();
  EXPECT_EQ(image.At(32, 5), kOpaqueBlack);   // above the horizon: nothing
  EXPECT_NE(image.At(32, 47), kOpaqueBlack);  // the floor reaches the bottom edge
  ExpectMatchesReference("perspective_floor", image);
}

TEST_F(Depth, LitVerticesTakeAmbientAndEmissiveLight) {
  Material material;
  material.ambient = ColorValue{0.5f, 0.5f, 0.5f, 1};
  material.emissive = ColorValue{0.25f, 0, 0, 1};
  material.diffuse = ColorValue{1, 1, 1, 1};
  device_->SetMaterial(material);
  device_->SetRenderState(RenderState::Lighting, 1);
  device_->SetRenderState(RenderState::Ambient, 0xFFFFFFFF);
  UnlitVertex v[3] = {{-1, -1, 0.5f, 0, 0, -1, 0, 0}, {-1, 3, 0.5f, 0, 0, -1, 0, 0}, {3, -1, 0.5f, 0, 0, -1, 0, 0}};
  ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleList, kVertexFormatUnlit, v, 3), kDisplayOk);
  const uint32_t got = Target().At(16, 16);
  EXPECT_NEAR(static_cast<int>((got >> 16) & 0xFF), 191, 1);  // 0.25 + 0.5
  EXPECT_NEAR(static_cast<int>(got & 0xFF), 128, 1);
}

TEST_F(Depth, SixteenBitTargetsStoreConvertedColours) {
  MakeTarget(8, 8, pixel_formats::kR5G6B5);
  SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0xFFFF8040), kDisplayOk);
  LockedArea locked;
  ASSERT_EQ(target_->Lock(nullptr, &locked), kDisplayOk);
  const uint16_t raw = *static_cast<uint16_t*>(locked.bits);
  ASSERT_EQ(target_->Unlock(), kDisplayOk);
  EXPECT_EQ(raw, (0x1F << 11) | (0x80 >> 2) << 5 | (0x40 >> 3));
  // Half-transparent white over it widens, blends and narrows again.
  ASSERT_EQ(Quad(-0.5f, -0.5f, 7.5f, 7.5f, 0x80FFFFFF), kDisplayOk);
  const uint32_t got = Target().At(0, 0);
  EXPECT_NEAR(static_cast<int>((got >> 8) & 0xFF), (0x82 + 255) / 2, 6);
}

}  // namespace
}  // namespace soft_test
