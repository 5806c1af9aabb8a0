// Texture sampling: point and bilinear filters, the three addressing modes, and the 2-D
// projection's half-pixel offset that maps texels one to one.
#include <cmath>

#include "tests/platform/soft/device_fixture.h"

namespace soft_test {
namespace {

using namespace platform;

// A small picture with a distinct colour per texel.
uint32_t Checker(int x, int y) {
  static const uint32_t colours[4] = {0xFFE04020, 0xFF2080E0, 0xFF30C050, 0xFFF0E060};
  return colours[(x + 2 * y) % 4];
}

uint32_t Distinct(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 16) << 8 | 0x40; }

// The orthographic projection the display builds for 2-D drawing: left, right, bottom, top
// planes, z passed through unchanged.
Matrix4 Ortho2d(float l, float r, float b, float t) {
  Matrix4 m{};
  m.m[0][0] = 2 / (r - l);
  m.m[1][1] = 2 / (t - b);
  m.m[2][2] = 1;
  m.m[3][0] = (l + r) / (l - r);
  m.m[3][1] = (t + b) / (b - t);
  m.m[3][3] = 1;
  return m;
}

using Sampling = DeviceFixture;

TEST_F(Sampling, PictureDrawnOnThePixelGridCopiesEveryTexelWithEitherFilter) {
  auto texture = MakeTexture(16, 16, Distinct);
  for (uint32_t filter : {kTextureFilterPoint, kTextureFilterLinear}) {
    MakeTarget(32, 32);
    device_->SetTexture(0, texture);
    SetFilter(filter);
    ASSERT_EQ(Quad(3.5f, 5.5f, 19.5f, 21.5f, 0xFFFFFFFF), kDisplayOk);
    FrameImage image = Target();
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) ASSERT_EQ(image.At(x + 4, y + 6), Distinct(x, y)) << filter << " at " << x << "," << y;
    }
  }
}

TEST_F(Sampling, HalfPixelOffsetOfThe2dProjectionMapsTexelsOneToOne) {
  // Untransformed vertices in viewport pixels through the 2-D projection with offset o:
  // -0.5 lands every texel on its pixel; 0 moves the picture half a pixel, so that the
  // bilinear filter mixes neighbouring texels.
  auto texture = MakeTexture(16, 16, Distinct);
  for (float offset : {-0.5f, 0.0f}) {
    MakeTarget(32, 32);
    device_->SetTexture(0, texture);
    SetFilter(kTextureFilterLinear);
    device_->SetTransform(TransformKind::Projection, Ortho2d(-offset, 32 - offset, 32 - offset, -offset));
    LitVertex v[4] = {{8, 8, 0, 0, 0xFFFFFFFF, 0, 0, 0},
                      {24, 8, 0, 0, 0xFFFFFFFF, 0, 1, 0},
                      {24, 24, 0, 0, 0xFFFFFFFF, 0, 1, 1},
                      {8, 24, 0, 0, 0xFFFFFFFF, 0, 0, 1}};
    ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleFan, kVertexFormatLit, v, 4), kDisplayOk);
    FrameImage image = Target();
    bool exact = true;
    for (int y = 0; y < 16 && exact; ++y) {
      for (int x = 0; x < 16 && exact; ++x) exact = image.At(x + 8, y + 8) == Distinct(x, y);
    }
    EXPECT_EQ(exact, offset == -0.5f) << "offset " << offset;
  }
}

TEST_F(Sampling, PointAndBilinearMagnificationMatchTheReferences) {
  auto texture = MakeTexture(4, 4, Checker);
  for (auto [filter, name] : {std::pair{kTextureFilterPoint, "sampling_point"}, {kTextureFilterLinear, "sampling_bilinear"}}) {
    MakeTarget(32, 32);
    device_->SetTexture(0, texture);
    SetFilter(filter);
    ASSERT_EQ(Quad(-0.5f, -0.5f, 31.5f, 31.5f, 0xFFFFFFFF), kDisplayOk);
    ExpectMatchesReference(name, Target());
  }
}

TEST_F(Sampling, BilinearWeightsFollowTheDistanceToTexelCentres) {
  // Two texels, black and white, stretched over 8 pixels: pixel centres at texel
  // coordinates 0.125 + 0.25 i - 0.5, clamped at the ends.
  auto texture = MakeTexture(2, 1, [](int x, int) { return x == 0 ? 0xFF000000u : 0xFFFFFFFFu; });
  device_->SetTexture(0, texture);
  SetFilter(kTextureFilterLinear);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 7.5f, 0.5f, 0xFFFFFFFF), kDisplayOk);
  const int expected[8] = {0, 0, 32, 96, 160, 224, 255, 255};
  FrameImage image = Target();
  for (int x = 0; x < 8; ++x) EXPECT_NEAR(static_cast<int>(image.At(x, 0) & 0xFF), expected[x], 1) << "pixel " << x;
}

TEST_F(Sampling, AddressingModesRepeatMirrorOrClampOutsideTheTexture) {
  // u from -1 to 2 over 12 pixels on a 4-texel row: each pixel shows one texel.
  auto texture = MakeTexture(4, 1, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x + 1) * 50; });
  struct Case {
    uint32_t mode;
    int texels[12];
    const char* reference;
  };
  const Case cases[] = {
      {kTextureAddressWrap, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}, "address_wrap"},
      {kTextureAddressMirror, {3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0}, "address_mirror"},
      {kTextureAddressClamp, {0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3}, "address_clamp"},
  };
  for (const Case& c : cases) {
    MakeTarget(12, 12);
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, TextureStageState::AddressU, c.mode);
    device_->SetTextureStageState(0, TextureStageState::AddressV, c.mode);
    ASSERT_EQ(Quad(-0.5f, -0.5f, 11.5f, 11.5f, 0xFFFFFFFF, -1, -1, 2, 2), kDisplayOk);
    FrameImage image = Target();
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(image.At(x, 5) & 0xFF, static_cast<uint32_t>(c.texels[x] + 1) * 50) << c.reference << " pixel " << x;
    }
    // The same with bilinear filtering, for the pictures.
    MakeTarget(48, 48);
    auto checker = MakeTexture(4, 4, Checker);
    device_->SetTexture(0, checker);
    device_->SetTextureStageState(0, TextureStageState::AddressU, c.mode);
    device_->SetTextureStageState(0, TextureStageState::AddressV, c.mode);
    SetFilter(kTextureFilterLinear);
    ASSERT_EQ(Quad(-0.5f, -0.5f, 47.5f, 47.5f, 0xFFFFFFFF, -1, -1, 2, 2), kDisplayOk);
    ExpectMatchesReference(c.reference, Target());
  }
}

TEST_F(Sampling, SixteenBitTexturesAreSampledThroughTheirWidenedTexels) {
  auto texture = MakeTexture(2, 2, [](int x, int y) { return (x + y) % 2 ? 0xFFFF0000u : 0x00FFFFFFu; },
                             pixel_formats::kA4R4G4B4);
  device_->SetTexture(0, texture);
  SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0xFFFFFFFF), kDisplayOk);
  FrameImage image = Target();
  EXPECT_EQ(image.At(1, 0), 0xFFFF0000u);
  EXPECT_EQ(image.At(0, 0), kOpaqueBlack);  // alpha 0 blends to nothing
  // A change through Lock/Unlock reaches the sampler.
  LockedArea locked;
  ASSERT_EQ(texture->Lock(nullptr, &locked), kDisplayOk);
  *static_cast<uint16_t*>(locked.bits) = 0xF00F;  // opaque blue
  ASSERT_EQ(texture->Unlock(), kDisplayOk);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 1.5f, 1.5f, 0xFFFFFFFF), kDisplayOk);
  EXPECT_EQ(Target().At(0, 0), 0xFF0000FFu);
}

}  // namespace
}  // namespace soft_test
