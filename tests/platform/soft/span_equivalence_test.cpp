// The fused span functions are a shortcut for common states: for every state they accept
// they must write exactly what the general pixel pipeline writes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/soft/span_pipeline.h"

namespace {

using namespace platform;
using namespace platform::soft;

struct Scenario {
  const char* name;
  bool textured;
  bool linear;
  bool gouraud;
  bool alphaFromFactor;
  bool blend;
  bool alphaTest;
  PixelLayout target;
  uint32_t srcBlend = kBlendSrcAlpha;
  uint32_t destBlend = kBlendInvSrcAlpha;
  bool white = false;      // the vertex colour opaque white (modulating changes nothing)
  uint32_t alphaRef = 1;  // the factor's alpha is 0xC0
};

// Span attributes for the texture-coordinate cases the fused spans tell apart.
// Stretched, Mirrored and Shrunk keep v fixed along the span, as upright pictures do.
enum class Mapping { OnGrid, Translated, TranslatedPastEdges, Scaled, Stretched, Mirrored, Shrunk, Rotated };

SpanAttributes MakeSpan(Mapping mapping, std::mt19937& rng, int width) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  SpanAttributes a;
  const float texel = 1.0f / 16.0f;  // the test texture is 16 texels wide and high
  switch (mapping) {
    case Mapping::OnGrid: a.s = 0.5f * texel + 3 * texel, a.ds = texel, a.t = 0.5f * texel + 5 * texel; break;
    case Mapping::Translated: a.s = 0.37f * texel + 2 * texel, a.ds = texel, a.t = 0.81f * texel + 7 * texel; break;
    case Mapping::TranslatedPastEdges: a.s = -0.4f * texel, a.ds = texel, a.t = 15.2f * texel; break;
    case Mapping::Scaled: a.s = unit(rng) * 0.2f, a.ds = texel * 0.77f, a.t = unit(rng); break;
    case Mapping::Stretched: a.s = -0.3f * texel, a.ds = texel * 0.6f, a.t = -0.02f; break;
    case Mapping::Mirrored: a.s = 1.1f, a.ds = texel * -0.9f, a.t = 0.5f + 0.3f * texel; break;
    case Mapping::Shrunk: a.s = unit(rng) * 0.5f, a.ds = texel * 2.5f, a.t = 1.01f; break;
    case Mapping::Rotated: a.s = unit(rng), a.ds = texel * 0.6f, a.t = unit(rng), a.dt = texel * 0.45f; break;
  }
  for (int k = 0; k < 4; ++k) {
    a.color[k] = 40.0f + 200.0f * unit(rng);
    a.dcolor[k] = (unit(rng) - 0.5f) * 100.0f / static_cast<float>(width);
  }
  return a;
}

TEST(SpanEquivalence, FusedSpansWriteWhatTheGeneralPipelineWrites) {
  const Scenario scenarios[] = {
      {"bilinear blended", true, true, false, false, true, true, PixelLayout::X8R8G8B8},
      {"bilinear blended into alpha target", true, true, false, false, true, true, PixelLayout::A8R8G8B8},
      {"bilinear opaque with factor alpha", true, true, false, true, false, true, PixelLayout::X8R8G8B8},
      {"point blended", true, false, false, false, true, true, PixelLayout::X8R8G8B8},
      {"point without alpha test", true, false, false, false, true, false, PixelLayout::A8R8G8B8},
      {"gouraud bilinear", true, true, true, false, true, true, PixelLayout::X8R8G8B8},
      {"untextured gouraud", false, false, true, false, true, true, PixelLayout::X8R8G8B8},
      {"untextured flat opaque", false, false, false, true, false, false, PixelLayout::A8R8G8B8},
      {"untextured flat blended", false, false, false, false, true, true, PixelLayout::X8R8G8B8},
      {"untextured flat additive", false, false, false, false, true, false, PixelLayout::A8R8G8B8, kBlendSrcAlpha,
       kBlendOne},
      {"bilinear additive", true, true, false, false, true, true, PixelLayout::A8R8G8B8, kBlendSrcAlpha, kBlendOne},
      {"point additive", true, false, false, false, true, false, PixelLayout::X8R8G8B8, kBlendSrcAlpha, kBlendOne},
      {"bilinear subtractive", true, true, false, false, true, true, PixelLayout::A8R8G8B8, kBlendZero,
       kBlendInvSrcColor},
      {"bilinear multiply", true, true, false, true, true, false, PixelLayout::A8R8G8B8, kBlendZero, kBlendSrcColor},
      {"white opaque with factor alpha", true, true, false, true, false, true, PixelLayout::A8R8G8B8, kBlendOne,
       kBlendZero, true},
      {"white opaque, point, into X8R8G8B8", true, false, false, true, false, false, PixelLayout::X8R8G8B8, kBlendOne,
       kBlendZero, true},
      {"white opaque, factor alpha below the reference", true, true, false, true, false, true,
       PixelLayout::A8R8G8B8, kBlendOne, kBlendZero, true, 0xC1},
  };
  const Mapping mappings[] = {Mapping::OnGrid, Mapping::Translated, Mapping::TranslatedPastEdges, Mapping::Scaled,
                              Mapping::Stretched, Mapping::Mirrored, Mapping::Shrunk, Mapping::Rotated};

  std::mt19937 rng(99);
  std::uniform_int_distribution<uint32_t> any;
  // A 16x16 texture with every alpha, including 0, and random colours.
  std::vector<uint32_t> texels(16 * 16);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = (any(rng) & 0x00FFFFFF) | static_cast<uint32_t>(i % 256) << 24;

  constexpr int kWidth = 150;  // more than two chunks, odd
  for (const Scenario& sc : scenarios) {
    for (Mapping mapping : mappings) {
      for (int spanLength : {1, 2, 3, 5, 64, 67, kWidth}) {
        PixelPipeline p;
        p.targetLayout = sc.target;
        p.targetPitch = kWidth * 4;
        p.textured = sc.textured;
        p.texture = TextureView{texels.data(), 16, 16, 16, 0};
        p.magLinear = p.minLinear = sc.linear;
        p.colorOp = kTextureOpModulate;
        p.colorArg1 = kTextureArgTexture;
        p.colorArg2 = kTextureArgDiffuse;
        p.alphaOp = sc.alphaFromFactor ? kTextureOpSelectArg1 : kTextureOpModulate;
        p.alphaArg1 = sc.alphaFromFactor ? kTextureArgFactor : kTextureArgTexture;
        p.alphaArg2 = kTextureArgCurrent;
        p.textureFactor = 0xC0FFFFFF;
        p.alphaTest = sc.alphaTest;
        p.alphaFunc = kCompareGreaterEqual;
        p.alphaRef = sc.alphaRef;
        p.blend = sc.blend;
        p.srcBlend = sc.srcBlend;
        p.destBlend = sc.destBlend;
        p.Prepare();
        SpanMode m;
        m.linear = sc.linear;
        m.gouraud = sc.gouraud;
        SpanFunction fast = FastSpanFunction(p, m);
        ASSERT_NE(fast, nullptr) << sc.name;

        SpanAttributes a = MakeSpan(mapping, rng, spanLength);
        if (!sc.gouraud) std::fill(a.dcolor, a.dcolor + 4, 0.0f);
        if (sc.white) std::fill(a.color, a.color + 4, 255.0f);
        std::vector<uint32_t> background(kWidth);
        for (auto& px : background) px = any(rng);
        std::vector<uint32_t> general = background, fused = background;
        const int x0 = 7, x1 = std::min(kWidth, x0 + spanLength);

        p.target = reinterpret_cast<uint8_t*>(general.data());
        GeneralSpan(p, m, 0, x0, x1, a);
        p.target = reinterpret_cast<uint8_t*>(fused.data());
        fast(p, m, 0, x0, x1, a);
        for (int x = 0; x < kWidth; ++x) {
          // The unused byte of an X8R8G8B8 target may differ where nothing was drawn.
          uint32_t keep = sc.target == PixelLayout::X8R8G8B8 ? 0x00FFFFFFu : 0xFFFFFFFFu;
          ASSERT_EQ(fused[x] & keep, general[x] & keep)
              << sc.name << ", mapping " << static_cast<int>(mapping) << ", length " << spanLength << ", pixel " << x;
        }
      }
    }
  }
}

TEST(SpanEquivalence, StatesOutsideTheFusedSetUseTheGeneralPipeline) {
  PixelPipeline p;
  p.textured = true;
  p.blend = true;
  p.srcBlend = kBlendSrcAlpha;
  p.destBlend = kBlendDestAlpha;
  p.Prepare();
  EXPECT_FALSE(p.fastEligible);
  p.srcBlend = kBlendZero;
  p.destBlend = kBlendSrcColor;  // multiply: fused for flat-coloured textures only
  p.Prepare();
  EXPECT_TRUE(p.fastEligible);
  SpanMode gouraud;
  gouraud.gouraud = true;
  EXPECT_EQ(FastSpanFunction(p, gouraud), nullptr);
  p.srcBlend = kBlendSrcAlpha;
  p.destBlend = kBlendInvSrcAlpha;
  p.addressU = kTextureAddressWrap;
  p.Prepare();
  EXPECT_FALSE(p.fastEligible);
  p.addressU = kTextureAddressClamp;
  p.targetLayout = PixelLayout::R5G6B5;
  p.Prepare();
  EXPECT_FALSE(p.fastEligible);
  p.targetLayout = PixelLayout::X8R8G8B8;
  p.Prepare();
  EXPECT_TRUE(p.fastEligible);
  SpanMode perspective;
  perspective.perspective = true;
  EXPECT_EQ(FastSpanFunction(p, perspective), nullptr);
}

}  // namespace
