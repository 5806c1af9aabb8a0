// Device states for 2-D and 3-D drawing, the blend modes with their texture stage, the
// 2-D projection, viewports and clipping, and fills.
#include <cmath>

#include "core/render/vertex_set.h"
#include "tests/backend/display/display_fixture.h"

namespace display_test {
namespace {

using RS = RenderState;
using TS = TextureStageState;

class RenderStatesTest : public DisplayTest {
 protected:
  Device3D& Device() { return *Handler().GetDevice(); }
  uint32_t State(RS state) { return Device().GetRenderState(state); }
  uint32_t Stage(TS state) { return Device().GetTextureStageState(0, state); }
};

TEST_F(RenderStatesTest, InitialDeviceStateAfterADisplaySetting) {
  StartDisplay(false);
  const std::pair<RS, uint32_t> expected[] = {
      {RS::Ambient, 0xFFFFFFFF}, {RS::ZEnable, 1},        {RS::ZWriteEnable, 1},
      {RS::ColorVertex, 1},      {RS::NormalizeNormals, 1}, {RS::AlphaBlendEnable, 1},
      {RS::SrcBlend, kBlendSrcAlpha}, {RS::DestBlend, kBlendInvSrcAlpha}, {RS::AlphaTestEnable, 1},
      {RS::AlphaRef, 1},         {RS::AlphaFunc, kCompareGreaterEqual}, {RS::ShadeMode, kShadeGouraud},
  };
  for (const auto& [state, value] : expected) EXPECT_EQ(State(state), value) << static_cast<int>(state);
  EXPECT_EQ(Stage(TS::ColorOp), kTextureOpModulate);
  EXPECT_EQ(Stage(TS::AlphaOp), kTextureOpModulate);
  EXPECT_EQ(Stage(TS::MinFilter), kTextureFilterLinear);
  const Material material = Device().GetMaterial();
  EXPECT_FLOAT_EQ(material.ambient.r, 0.5f);
  EXPECT_FLOAT_EQ(material.diffuse.g, 1.0f);
  EXPECT_FLOAT_EQ(material.power, 1.0f);
}

TEST_F(RenderStatesTest, TwoDimensionalAndThreeDimensionalBlocksSetTheirStates) {
  StartDisplay(false);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  ASSERT_TRUE(Renderer().Begin3d());
  Renderer().SetBlendMode(2);
  Renderer().SetFilteringMode(0);
  Renderer().End3d();
  struct Expected {
    RS state;
    uint32_t in2d, in3d;
  };
  const Expected states[] = {
      {RS::SpecularEnable, 0, 1}, {RS::Clipping, 0, 1},       {RS::ZEnable, 0, 1},
      {RS::ZWriteEnable, 0, 1},   {RS::CullMode, kCullNone, kCullCounterClockwise},
      {RS::AlphaBlendEnable, 1, 1}, {RS::SrcBlend, kBlendSrcAlpha, kBlendSrcAlpha},
      {RS::DestBlend, kBlendInvSrcAlpha, kBlendInvSrcAlpha},
  };
  const std::pair<TS, std::pair<uint32_t, uint32_t>> stages[] = {
      {TS::AddressU, {kTextureAddressClamp, kTextureAddressWrap}},
      {TS::AddressV, {kTextureAddressClamp, kTextureAddressWrap}},
      {TS::MinFilter, {kTextureFilterLinear, kTextureFilterLinear}},
      {TS::MagFilter, {kTextureFilterLinear, kTextureFilterLinear}},
  };
  ASSERT_TRUE(Renderer().Begin2d());
  for (const Expected& e : states) EXPECT_EQ(State(e.state), e.in2d) << "2-D " << static_cast<int>(e.state);
  for (const auto& [stage, values] : stages) EXPECT_EQ(Stage(stage), values.first) << "2-D " << static_cast<int>(stage);
  Renderer().End2d();
  ASSERT_TRUE(Renderer().Begin3d());
  for (const Expected& e : states) EXPECT_EQ(State(e.state), e.in3d) << "3-D " << static_cast<int>(e.state);
  for (const auto& [stage, values] : stages) EXPECT_EQ(Stage(stage), values.second) << "3-D " << static_cast<int>(stage);
  Renderer().End3d();
  Renderer().EndDraw(false);
}

TEST_F(RenderStatesTest, DeviceWithoutSpecularShadingLeavesSpecularOffIn3d) {
  soft::SoftDisplayConfig config = soft::SoftDisplayConfig::Defaults();
  config.device.caps.triangleShadeCaps = kShadeCapsColorGouraudRgb;
  MakeDisplay(config);
  StartDisplay(false);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  ASSERT_TRUE(Renderer().Begin3d());
  EXPECT_EQ(State(RS::SpecularEnable), 0u);
  Renderer().End3d();
  Renderer().EndDraw(false);
}

TEST_F(RenderStatesTest, BlendModesSetTheirFactorsAndStage) {
  struct Case {
    int mode;
    bool alphaTarget;
    bool newSubtractive;
    uint32_t enable, source, destination;
    uint32_t colorArg1, colorOp, alphaArg1, alphaOp;
  };
  constexpr uint32_t kReplicate = kTextureArgAlphaReplicate;
  const Case cases[] = {
      {0, false, false, 1, kBlendSrcAlpha, kBlendInvSrcAlpha, kTextureArgTexture, kTextureOpModulate,
       kTextureArgTexture, kTextureOpModulate},
      {1, false, false, 0, 0, 0, kTextureArgTexture, kTextureOpModulate, kTextureArgFactor, kTextureOpSelectArg1},
      {2, false, false, 1, kBlendSrcAlpha, kBlendOne, kTextureArgTexture, kTextureOpModulate, kTextureArgTexture,
       kTextureOpModulate},
      {3, false, false, 1, kBlendZero, kBlendInvSrcColor, kTextureArgTexture, kTextureOpModulate, kTextureArgTexture,
       kTextureOpModulate},
      {3, false, true, 1, kBlendZero, kBlendInvSrcColor, kTextureArgTexture, kTextureOpModulate, kTextureArgFactor,
       kTextureOpSelectArg1},
      {4, false, false, 1, kBlendZero, kBlendSrcColor, kTextureArgTexture, kTextureOpModulate, kTextureArgTexture,
       kTextureOpModulate},
      {0, true, false, 1, kBlendSrcAlpha, kBlendOne, kTextureArgDiffuse | kReplicate, kTextureOpSelectArg1,
       kTextureArgFactor, kTextureOpSelectArg1},
      {3, true, false, 1, kBlendSrcAlpha, kBlendInvSrcAlpha, kTextureArgDiffuse | kReplicate, kTextureOpSelectArg1,
       kTextureArgFactor, kTextureOpSelectArg1},
      {3, true, true, 1, kBlendOne, kBlendOne, kTextureArgFactor, kTextureOpSelectArg1, kTextureArgFactor,
       kTextureOpSelectArg1},
  };
  TDisplayHandler& handler = StartDisplay(false);
  auto target = TTexture::CreateRenderTarget(32, 32, true);
  ASSERT_NE(target, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.alphaTarget ? " into an alpha target" : "") +
                 (c.newSubtractive ? " with new_subtractive" : ""));
    handler.SetOption("new_subtractive", c.newSubtractive ? "1" : "0");
    if (c.alphaTarget) {
      ASSERT_TRUE(Renderer().BeginRenderTarget(target, TDisplayHandler::kTargetAlpha));
    } else {
      ASSERT_TRUE(Renderer().BeginDraw(false));
    }
    ASSERT_TRUE(Renderer().Begin2d());
    Renderer().SetBlendMode(c.mode);
    EXPECT_EQ(State(RS::AlphaBlendEnable), c.enable);
    if (c.enable) {
      EXPECT_EQ(State(RS::SrcBlend), c.source);
      EXPECT_EQ(State(RS::DestBlend), c.destination);
    }
    EXPECT_EQ(State(RS::TextureFactor), 0xFFFFFFFFu);
    EXPECT_EQ(Stage(TS::ColorArg1), c.colorArg1);
    EXPECT_EQ(Stage(TS::ColorOp), c.colorOp);
    EXPECT_EQ(Stage(TS::AlphaArg1), c.alphaArg1);
    EXPECT_EQ(Stage(TS::AlphaOp), c.alphaOp);
    Renderer().End2d();
    if (c.alphaTarget)
      Renderer().EndRenderTarget();
    else
      Renderer().EndDraw(false);
  }
}

TEST_F(RenderStatesTest, AlphaTargetStageFollowsTheBoundTextureAndNewRenderBlend) {
  struct Case {
    bool textured;
    bool newRenderBlend;
    uint32_t colorArg1, colorOp;
  };
  constexpr uint32_t kReplicate = kTextureArgAlphaReplicate;
  const Case cases[] = {
      {false, false, kTextureArgDiffuse | kReplicate, kTextureOpSelectArg1},
      {false, true, kTextureArgDiffuse | kReplicate, kTextureOpSelectArg1},
      {true, false, kTextureArgTexture | kReplicate, kTextureOpSelectArg1},
      {true, true, kTextureArgTexture | kReplicate, kTextureOpModulate},
  };
  TDisplayHandler& handler = StartDisplay(false);
  auto target = TTexture::CreateRenderTarget(32, 32, true);
  auto picture = TTexture::CreateRenderTarget(8, 8, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.textured ? "textured" : "untextured") +
                 (c.newRenderBlend ? " with new_render_blend" : ""));
    handler.SetOption("new_render_blend", c.newRenderBlend ? "1" : "0");
    ASSERT_TRUE(Renderer().BeginRenderTarget(target, TDisplayHandler::kTargetAlpha));
    ASSERT_TRUE(Renderer().Begin2d());
    Renderer().SetTexture(c.textured ? picture : nullptr);
    Renderer().SetBlendMode(0);
    EXPECT_EQ(Stage(TS::ColorArg1), c.colorArg1);
    EXPECT_EQ(Stage(TS::ColorOp), c.colorOp);
    EXPECT_EQ(Stage(TS::AlphaArg1), kTextureArgFactor);
    EXPECT_EQ(Stage(TS::AlphaOp), kTextureOpSelectArg1);
    Renderer().End2d();
    Renderer().EndRenderTarget();
  }
  // Outside an alpha target the option makes the vertex colour the second argument.
  handler.SetOption("new_render_blend", "1");
  ASSERT_TRUE(Renderer().BeginDraw(false));
  ASSERT_TRUE(Renderer().Begin2d());
  Device().SetTextureStageState(0, TS::ColorArg2, kTextureArgFactor);
  Renderer().SetBlendMode(2);
  EXPECT_EQ(Stage(TS::ColorArg1), kTextureArgTexture);
  EXPECT_EQ(Stage(TS::ColorArg2), kTextureArgCurrent);
  EXPECT_EQ(Stage(TS::ColorOp), kTextureOpModulate);
  Renderer().End2d();
  Renderer().EndDraw(false);
}

TEST_F(RenderStatesTest, BoundTextureIntoAnAlphaTargetGivesItsAlphaAsCoverage) {
  TDisplayHandler& handler = StartDisplay(false);
  handler.SetOption("new_render_blend", "1");
  auto target = TTexture::CreateRenderTarget(32, 32, true);
  auto picture = TTexture::CreateRenderTarget(8, 8, true);
  ASSERT_TRUE(Renderer().BeginRenderTarget(target, TDisplayHandler::kTargetAlpha));
  ASSERT_TRUE(Renderer().Begin2d());
  Renderer().SetTexture(picture);
  EXPECT_EQ(Device().GetTexture(0), TextureSurfaceOf(picture)->GetSurface());
  EXPECT_EQ(Stage(TS::ColorArg1), kTextureArgTexture | kTextureArgAlphaReplicate);
  EXPECT_EQ(Stage(TS::ColorArg2), kTextureArgDiffuse | kTextureArgAlphaReplicate);
  EXPECT_EQ(Stage(TS::ColorOp), kTextureOpModulate);
  Renderer().End2d();
  EXPECT_EQ(Device().GetTexture(0), nullptr);
  Renderer().EndRenderTarget();
}

TEST_F(RenderStatesTest, ClippedTwoDimensionalDrawMapsTheClipCornerToTheDeviceViewport) {
  TDisplayHandler& handler = StartDisplay(false);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().PushViewport(TRect(100, 100, 500, 400));
  Renderer().PushClipRect(TRect(200, 150, 300, 250));
  ASSERT_TRUE(Renderer().Begin2d());
  TLVertex point;
  point.x = 100;
  point.y = 50;
  point.diffuse = 0xFFFFFFFF;
  TVertexSet set;
  set.Init(&point, 1);
  Renderer().DrawVertices(kPointList, set);

  const Viewport viewport = Device().GetViewport();
  EXPECT_EQ(viewport.x, 200u);
  EXPECT_EQ(viewport.y, 150u);
  EXPECT_EQ(viewport.width, 100u);
  EXPECT_EQ(viewport.height, 100u);
  // The clip corner (100, 50 in viewport coordinates) lands half a pixel up and left of
  // the device viewport's corner: on the centre of its first pixel.
  const Matrix4 m = Device().GetTransform(TransformKind::Projection);
  const float x = point.x * m.m[0][0] + m.m[3][0];
  const float y = point.y * m.m[1][1] + m.m[3][1];
  EXPECT_NEAR(viewport.x + (x + 1) / 2 * viewport.width, 199.5f, 1e-3);
  EXPECT_NEAR(viewport.y + (1 - y) / 2 * viewport.height, 149.5f, 1e-3);
  EXPECT_FLOAT_EQ(m.m[2][2], 1.0f);
  EXPECT_FLOAT_EQ(m.m[3][2], 0.0f);
  EXPECT_EQ(handler.GetViewport(), TRect(100, 100, 500, 400));
  Renderer().End2d();
  Renderer().PopClipRect();
  Renderer().PopViewport();
  Renderer().EndDraw(false);
}

TEST_F(RenderStatesTest, ViewportOutsideTheTargetIsClampedOrRefused) {
  TDisplayHandler& handler = StartDisplay(false);
  handler.SetViewport(TRect(900, 700, 1000, 800));
  EXPECT_EQ(handler.GetViewport(), TRect(900, 700, 1000, 800));
  const Viewport clamped = Handler().GetDevice()->GetViewport();
  EXPECT_LE(clamped.x + clamped.width, 800u);
  EXPECT_LE(clamped.y + clamped.height, 600u);

  Display().Faults().Inject(soft::FaultSite::SetViewport, kDisplayInvalidViewport, 1);
  handler.SetViewport(TRect(10, 20, 30, 40));
  EXPECT_TRUE(Logged("Bad viewport: 10, 20, 30, 40"));
  EXPECT_EQ(handler.GetViewport(), TRect(900, 700, 1000, 800));
}

TEST_F(RenderStatesTest, DeviceViewportIsTheViewportCutByTheClipRectangleExceptAfterAPop) {
  TDisplayHandler& handler = StartDisplay(false);
  auto device = [&] {
    const Viewport v = handler.GetDevice()->GetViewport();
    return TRect(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.x + v.width),
                 static_cast<int>(v.y + v.height));
  };
  handler.SetClipRect(TRect(50, 40, 300, 200));
  EXPECT_EQ(device(), TRect(50, 40, 300, 200));
  handler.PushViewport(TRect(100, 100, 400, 400));
  EXPECT_EQ(handler.GetViewport(), TRect(100, 100, 400, 400));
  EXPECT_EQ(device(), TRect(100, 100, 300, 200));
  handler.PopViewport();
  EXPECT_EQ(handler.GetViewport(), TRect(0, 0, 800, 600));
  EXPECT_EQ(device(), TRect(0, 0, 800, 600)) << "a pop applies the viewport alone";
  handler.SetClipRect(TRect(0, 0, 800, 600));
}

TEST_F(RenderStatesTest, FillInsideA3dBlockDrawsIn2dAndReturnsTo3d) {
  StartDisplay(false);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  ASSERT_TRUE(Renderer().Begin3d());
  Renderer().FillRect(TRect(10, 10, 20, 20), TColor(0, 1, 0, 1), nullptr);
  EXPECT_TRUE(Renderer().IsIn3d());
  EXPECT_FALSE(Renderer().IsIn2d());
  EXPECT_EQ(Device().GetRenderState(RS::ZEnable), 1u) << "the 3-D states are back";
  EXPECT_EQ(Device().GetRenderState(RS::CullMode), kCullCounterClockwise);
  Renderer().End3d();
  Renderer().EndDraw(false);
  EXPECT_EQ(BackBuffer().At(15, 15), 0xFF00FF00u);
  EXPECT_NE(BackBuffer().At(25, 25), 0xFF00FF00u);
}

TEST_F(RenderStatesTest, FillInsideAFrameIsOpaqueAndOutsideNeedsAClipRectangle) {
  StartDisplay(false);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 1, 1), nullptr);
  Renderer().FillRect(TRect(10, 10, 20, 20), TColor(1, 0, 0, 0.5f), nullptr);
  Renderer().EndDraw(false);
  EXPECT_EQ(BackBuffer().At(15, 15), 0xFFFF0000u);
  EXPECT_EQ(BackBuffer().At(20, 20), 0xFF0000FFu);
  EXPECT_EQ(BackBuffer().At(9, 9), 0xFF0000FFu);

  // Outside a frame the fill is a surface fill bounded by the renderer's clip rectangle.
  TRenderer::GetInstance()->PopClipRect();
  Handler().FillRect(TRect(0, 0, 100, 100), TColor(0, 1, 0, 1), nullptr);
  EXPECT_EQ(BackBuffer().At(50, 50), 0xFF00FF00u);
}

TEST_F(RenderStatesTest, FillOutsideAnyBlockWithAnEmptyClipStackFillsNothing) {
  TDisplayHandler& handler = Start();
  handler.SetDisplay(800, 600, false, false, false, false);  // no clip rectangle pushed
  ASSERT_EQ(Renderer().GetClipDepth(), 0u);
  handler.FillRect(TRect(0, 0, 100, 100), TColor(1, 1, 1, 1), nullptr);
  EXPECT_EQ(BackBuffer().At(50, 50) & 0x00FFFFFF, 0u);
}

TEST_F(RenderStatesTest, FillOfATextureWritesItsPixelsInItsFormat) {
  StartDisplay(false);
  auto texture = TTexture::CreateRenderTarget(16, 16, true);
  Renderer().FillRect(TRect(-5, -5, 8, 4), TColor(1, 0.5f, 0, 0.5f), texture);
  const std::vector<uint32_t> pixels = ReadPixels(texture);
  EXPECT_EQ(pixels[0], 0x7FFF7F00u);
  EXPECT_EQ(pixels[3 * 16 + 7], 0x7FFF7F00u);
  EXPECT_EQ(pixels[4 * 16 + 7], 0u);
  EXPECT_EQ(pixels[3 * 16 + 8], 0u);
}

TEST_F(RenderStatesTest, FailingBatchIsReportedAndAPlainOneMarksTheDisplayBroken) {
  struct Case {
    const char* name;
    bool indexed;
    bool broken;
  };
  const Case cases[] = {{"plain batch", false, true}, {"indexed batch", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TDisplayHandler& handler = StartDisplay(false);
    TLVertex quad[4];
    const float corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
      quad[i].x = corners[i][0];
      quad[i].y = corners[i][1];
      quad[i].diffuse = 0xFFFFFFFF;
    }
    TVertexSet set;
    set.Init(quad, 4);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    auto draw = [&] {
      if (c.indexed)
        Renderer().DrawIndexedVertices(kTriangleList, set, indices, 6);
      else
        Renderer().DrawVertices(kTriangleFan, set);
    };
    ASSERT_TRUE(Renderer().BeginDraw(false));
    ASSERT_TRUE(Renderer().Begin2d());
    Display().Faults().Inject(soft::FaultSite::DrawPrimitive, kDisplayFail, 1);
    draw();
    EXPECT_TRUE(Logged("DX Error: the display call failed for a reason it did not give (0x80004005), File dxdisplayhandler, Line "));
    EXPECT_EQ(handler.Data().IsBroken(), c.broken);
    // A broken display sends nothing more to the device.
    Display().Faults().Inject(soft::FaultSite::DrawPrimitive, kDisplayFail, 1);
    draw();
    EXPECT_EQ(Display().Faults().Pending(soft::FaultSite::DrawPrimitive), c.broken ? 1 : 0);
    Display().Faults().Clear();
    Renderer().End2d();
    Renderer().EndDraw(false);
  }
}

TEST_F(RenderStatesTest, UnmatchedPopAndAPerspectiveOverNothingChangeNothing) {
  TDisplayHandler& handler = StartDisplay(false);
  handler.PopViewport();
  EXPECT_TRUE(Logged("PopViewport called without a matching PushViewport"));
  EXPECT_EQ(handler.GetViewport(), TRect(0, 0, 800, 600));

  const Matrix4 before = handler.GetDevice()->GetTransform(TransformKind::Projection);
  handler.SetClipRect(TRect(900, 700, 950, 750));  // nothing of the viewport is left
  handler.SetPerspective(0.1f, 1000.0f, 0.785398f, 0.0f);
  const Matrix4 after = handler.GetDevice()->GetTransform(TransformKind::Projection);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_FLOAT_EQ(after.m[r][c], before.m[r][c]);
      EXPECT_TRUE(std::isfinite(after.m[r][c]));
    }
  handler.SetClipRect(TRect(0, 0, 800, 600));
}

TEST_F(RenderStatesTest, PerspectiveCoversTheClippedViewport) {
  TDisplayHandler& handler = StartDisplay(false);
  handler.SetPerspective(0.1f, 1000.0f, 0.785398f, 0.0f);
  const Matrix4 m = handler.GetDevice()->GetTransform(TransformKind::Projection);
  // Aspect 600 / 800 scales x against y.
  EXPECT_NEAR(m.m[0][0] / m.m[1][1], 0.75f, 1e-4);
  EXPECT_NEAR(m.m[1][1], 1.0f / std::tan(0.785398f / 2), 1e-3);
}

}  // namespace
}  // namespace display_test
