// The blend equation: source x source factor + target x target factor per channel,
// saturated, after the alpha test; and the stage-0 set-ups the display uses with it.
#include "tests/platform/soft/device_fixture.h"

namespace soft_test {
namespace {

using namespace platform;

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// round(x / 255), saturated.
uint32_t Scaled(uint32_t x) { return std::min<uint32_t>(255, (x + 127) / 255); }

using Blending = DeviceFixture;

TEST_F(Blending, FactorsCombineSourceAndTargetPerChannel) {
  const uint32_t target = 0xFF6496C8;  // r 100, g 150, b 200
  const uint32_t source = 0x80C86432;  // a 128, r 200, g 100, b 50
  struct Case {
    const char* name;
    uint32_t src, dst;
    uint32_t (*expect)(uint32_t s, uint32_t d, uint32_t a);
  };
  const Case cases[] = {
      {"alpha blend", kBlendSrcAlpha, kBlendInvSrcAlpha,
       [](uint32_t s, uint32_t d, uint32_t a) { return Scaled(s * a + d * (255 - a)); }},
      {"additive", kBlendSrcAlpha, kBlendOne, [](uint32_t s, uint32_t d, uint32_t a) { return Scaled(s * a + d * 255); }},
      {"subtractive", kBlendZero, kBlendInvSrcColor,
       [](uint32_t s, uint32_t d, uint32_t) { return Scaled(d * (255 - s)); }},
      {"multiply", kBlendZero, kBlendSrcColor, [](uint32_t s, uint32_t d, uint32_t) { return Scaled(d * s); }},
      {"one one", kBlendOne, kBlendOne, [](uint32_t s, uint32_t d, uint32_t) { return std::min<uint32_t>(255, s + d); }},
      {"target colour", kBlendDestColor, kBlendZero, [](uint32_t s, uint32_t d, uint32_t) { return Scaled(s * d); }},
  };
  for (const Case& c : cases) {
    MakeTarget(8, 8);
    ASSERT_EQ(device_->Clear(kClearTarget, target, 1.0f), kDisplayOk);
    SetBlend(c.src, c.dst);
    ASSERT_EQ(Quad(-0.5f, -0.5f, 7.5f, 7.5f, source), kDisplayOk);
    const uint32_t got = Target().At(3, 3);
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(static_cast<int>(Channel(got, shift)),
                  static_cast<int>(c.expect(Channel(source, shift), Channel(target, shift), source >> 24)), 1)
          << c.name << ", channel at bit " << shift;
    }
  }
}

TEST_F(Blending, AlphaTestDropsPixelsBeforeBlendingAndTextureFactorCanForceAlpha) {
  // Left half of the texture fully transparent, right half opaque green.
  auto texture = MakeTexture(2, 1, [](int x, int) { return x == 0 ? 0x00FF0000u : 0xFF00FF00u; });
  device_->SetTexture(0, texture);
  SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  device_->SetRenderState(RenderState::AlphaTestEnable, 1);
  device_->SetRenderState(RenderState::AlphaRef, 1);
  device_->SetRenderState(RenderState::AlphaFunc, kCompareGreaterEqual);
  device_->SetRenderState(RenderState::AlphaBlendEnable, 0);  // an opaque draw would show the red texel
  ASSERT_EQ(Quad(-0.5f, -0.5f, 31.5f, 31.5f, 0xFFFFFFFF), kDisplayOk);
  EXPECT_EQ(Target().At(4, 4), kOpaqueBlack);
  EXPECT_EQ(Target().At(20, 4), 0xFF00FF00u);

  // Alpha from the texture factor (opaque): the alpha test lets every texel through.
  device_->SetTextureStageState(0, TextureStageState::AlphaOp, kTextureOpSelectArg1);
  device_->SetTextureStageState(0, TextureStageState::AlphaArg1, kTextureArgFactor);
  device_->SetRenderState(RenderState::TextureFactor, 0xFFFFFFFF);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 31.5f, 31.5f, 0xFFFFFFFF), kDisplayOk);
  EXPECT_EQ(Target().At(4, 4), 0xFFFF0000u);
}

TEST_F(Blending, ReplicatedAlphaWritesCoverageIntoTheColourChannels) {
  // The alpha-target set-up: colour := texture alpha x diffuse alpha, alpha := opaque.
  auto texture = MakeTexture(1, 1, [](int, int) { return 0x80123456u; });
  device_->SetTexture(0, texture);
  device_->SetTextureStageState(0, TextureStageState::ColorArg1, kTextureArgTexture | kTextureArgAlphaReplicate);
  device_->SetTextureStageState(0, TextureStageState::ColorArg2, kTextureArgDiffuse | kTextureArgAlphaReplicate);
  device_->SetTextureStageState(0, TextureStageState::ColorOp, kTextureOpModulate);
  device_->SetTextureStageState(0, TextureStageState::AlphaOp, kTextureOpSelectArg1);
  device_->SetTextureStageState(0, TextureStageState::AlphaArg1, kTextureArgFactor);
  ASSERT_EQ(Quad(-0.5f, -0.5f, 31.5f, 31.5f, 0x80FFFFFF), kDisplayOk);
  const uint32_t grey = Scaled(0x80 * 0x80);
  EXPECT_EQ(Target().At(0, 0), 0xFF000000u | grey << 16 | grey << 8 | grey);
}

TEST_F(Blending, SpecularColourIsAddedAfterStageZeroWhenEnabled) {
  TransformedVertex v[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFF404040, 0x00203040, 0, 0},
                            {31.5f, -0.5f, 0.5f, 1, 0xFF404040, 0x00203040, 1, 0},
                            {31.5f, 31.5f, 0.5f, 1, 0xFF404040, 0x00203040, 1, 1},
                            {-0.5f, 31.5f, 0.5f, 1, 0xFF404040, 0x00203040, 0, 1}};
  ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleFan, kVertexFormatTransformed, v, 4), kDisplayOk);
  EXPECT_EQ(Target().At(5, 5), 0xFF404040u);
  device_->SetRenderState(RenderState::SpecularEnable, 1);
  ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleFan, kVertexFormatTransformed, v, 4), kDisplayOk);
  EXPECT_EQ(Target().At(5, 5), 0xFF607080u);
}

TEST_F(Blending, BlendModesOverABackgroundMatchTheReference) {
  // Five columns, one per blend set-up the display uses, each a quad whose colour and
  // alpha run from left to right over a background of coloured bands.
  MakeTarget(100, 40);
  const uint32_t bands[4] = {0xFFFF4020, 0xFF20C040, 0xFF3060F0, 0xFFF0F0F0};
  for (int i = 0; i < 4; ++i) {
    SurfaceRect band{0, i * 10, 100, i * 10 + 10};
    ASSERT_EQ(target_->Fill(&band, bands[i], kBlitWait), kDisplayOk);
  }
  const uint32_t factors[5][2] = {{kBlendSrcAlpha, kBlendInvSrcAlpha},
                                  {kBlendOne, kBlendZero},
                                  {kBlendSrcAlpha, kBlendOne},
                                  {kBlendZero, kBlendInvSrcColor},
                                  {kBlendZero, kBlendSrcColor}};
  for (int mode = 0; mode < 5; ++mode) {
    if (mode == 1) {
      device_->SetRenderState(RenderState::AlphaBlendEnable, 0);
    } else {
      SetBlend(factors[mode][0], factors[mode][1]);
    }
    const float x0 = mode * 20 + 1.5f, x1 = x0 + 17;
    TransformedVertex v[4] = {Tv(x0, 1.5f, 0x20FF8000), Tv(x1, 1.5f, 0xF00080FF), Tv(x1, 38.5f, 0xF0FFFF00),
                              Tv(x0, 38.5f, 0x20800080)};
    ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleFan, kVertexFormatTransformed, v, 4), kDisplayOk);
  }
  ExpectMatchesReference("blend_modes", Target());
}

}  // namespace
}  // namespace soft_test
