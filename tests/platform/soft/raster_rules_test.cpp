// Which pixels a primitive covers: pixel centres at integer coordinates, the top-left
// fill rule, clipping to the viewport, and the line and point rules.
#include <cmath>
#include <vector>

#include "tests/platform/soft/device_fixture.h"

namespace soft_test {
namespace {

using namespace platform;

constexpr uint32_t kWhite = 0xFFFFFFFF;

// The lit pixels of the target, as a set of (x, y).
std::vector<std::pair<int, int>> LitPixels(const FrameImage& image) {
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if ((image.At(x, y) & 0xFFFFFF) != 0) lit.emplace_back(x, y);
    }
  }
  return lit;
}

std::vector<std::pair<int, int>> Block(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> px;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) px.emplace_back(x, y);
  }
  return px;
}

using RasterRules = DeviceFixture;

TEST_F(RasterRules, QuadCoversThePixelsWhoseCentresItContainsWithTopLeftEdgesIncluded) {
  struct Case {
    float x0, y0, x1, y1;
    int px0, py0, px1, py1;  // expected block, exclusive ends
  };
  const Case cases[] = {
      {2, 3, 7, 7, 2, 3, 7, 7},                  // edges exactly on centres: left/top in, right/bottom out
      {1.5f, 1.5f, 3.5f, 3.5f, 2, 2, 4, 4},      // the -0.5 convention: a 2x2 block
      {-0.5f, -0.5f, 31.5f, 31.5f, 0, 0, 32, 32},  // the whole target, nothing more
      {1.6f, 1.4f, 2.4f, 2.6f, 2, 2, 3, 3},      // a sub-pixel quad around one centre
      {1.2f, 1.2f, 1.8f, 1.8f, 0, 0, 0, 0},      // between centres: nothing
  };
  for (const Case& c : cases) {
    MakeTarget(32, 32);
    ASSERT_EQ(Quad(c.x0, c.y0, c.x1, c.y1, kWhite), kDisplayOk);
    EXPECT_EQ(LitPixels(Target()), Block(c.px0, c.py0, c.px1, c.py1))
        << "quad (" << c.x0 << ", " << c.y0 << ") - (" << c.x1 << ", " << c.y1 << ")";
  }
}

TEST_F(RasterRules, TrianglesSharingAnEdgeDrawEachPixelExactlyOnce) {
  // A grid of triangles with jittered corners, drawn additively: a pixel drawn twice would
  // read 0x40 + 0x40, a missed one 0.
  MakeTarget(48, 48);
  SetBlend(kBlendOne, kBlendOne);
  constexpr int kCells = 6;
  auto corner = [](int i, int j) {
    float jx = (i == 0 || i == kCells) ? 0.0f : std::sin(i * 12.9898f + j * 78.233f) * 2.7f;
    float jy = (j == 0 || j == kCells) ? 0.0f : std::cos(i * 39.346f + j * 11.135f) * 2.7f;
    return std::pair{-0.5f + 48.0f * i / kCells + jx, -0.5f + 48.0f * j / kCells + jy};
  };
  std::vector<TransformedVertex> tris;
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      auto [ax, ay] = corner(i, j);
      auto [bx, by] = corner(i + 1, j);
      auto [cx, cy] = corner(i + 1, j + 1);
      auto [dx, dy] = corner(i, j + 1);
      for (auto p : {std::pair{ax, ay}, {bx, by}, {cx, cy}, {ax, ay}, {cx, cy}, {dx, dy}}) {
        tris.push_back(Tv(p.first, p.second, 0xFF404040));
      }
    }
  }
  ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, tris.data(),
                                   static_cast<uint32_t>(tris.size())),
            kDisplayOk);
  FrameImage image = Target();
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) ASSERT_EQ(image.At(x, y), 0xFF404040u) << "pixel " << x << ", " << y;
  }
}

TEST_F(RasterRules, EveryPrimitiveIsClippedToTheViewport) {
  MakeTarget(32, 32);
  ASSERT_EQ(device_->SetViewport(Viewport{4, 6, 10, 8, 0, 1}), kDisplayOk);
  device_->SetRenderState(RenderState::Clipping, 0);  // the viewport still holds
  ASSERT_EQ(Quad(-1e6f, -1e6f, 1e6f, 1e6f, kWhite), kDisplayOk);
  TransformedVertex line[2] = {Tv(-100, 8, kWhite), Tv(100, 8, kWhite)};
  ASSERT_EQ(device_->DrawPrimitive(kPrimitiveLineList, kVertexFormatTransformed, line, 2), kDisplayOk);
  TransformedVertex points[2] = {Tv(1, 1, kWhite), Tv(30, 30, kWhite)};
  ASSERT_EQ(device_->DrawPrimitive(kPrimitivePointList, kVertexFormatTransformed, points, 2), kDisplayOk);
  EXPECT_EQ(LitPixels(Target()), Block(4, 6, 14, 14));
}

TEST_F(RasterRules, TurnedAndShadedPrimitivesClippedToAViewportMatchTheReference) {
  MakeTarget(48, 48);
  auto texture = MakeTexture(8, 8, [](int x, int y) { return (x + y) % 2 ? 0xFFF0C040u : 0xC02060E0u; });
  ASSERT_EQ(device_->SetViewport(Viewport{8, 12, 30, 24, 0, 1}), kDisplayOk);
  device_->SetTexture(0, texture);
  SetFilter(kTextureFilterLinear);
  SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  // A square turned by 30 degrees around (23, 24), larger than the viewport.
  const float c = 0.8660254f, s = 0.5f, r = 20.0f;
  TransformedVertex quad[4];
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    float x = corners[i][0] * r, y = corners[i][1] * r;
    quad[i] = Tv(23 + x * c - y * s, 24 + x * s + y * c, 0xFFFFFFFF, (corners[i][0] + 1) / 2, (corners[i][1] + 1) / 2);
  }
  ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleFan, kVertexFormatTransformed, quad, 4), kDisplayOk);
  device_->SetTexture(0, nullptr);
  TransformedVertex tri[3] = {Tv(2, 40, 0xFFFF0000), Tv(30, 14, 0x8000FF00), Tv(46, 46, 0xFF0000FF)};
  ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, tri, 3), kDisplayOk);
  TransformedVertex lines[4] = {Tv(0, 13.2f, 0xFFFFFFFF), Tv(47, 30.7f, 0xFFFFFFFF), Tv(20.5f, 0, 0xFFFF00FF),
                                Tv(24.5f, 47, 0xFFFF00FF)};
  ASSERT_EQ(device_->DrawPrimitive(kPrimitiveLineList, kVertexFormatTransformed, lines, 4), kDisplayOk);
  FrameImage image = Target();
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      if (x < 8 || x >= 38 || y < 12 || y >= 36) {
        ASSERT_EQ(image.At(x, y), kOpaqueBlack) << x << ", " << y;
      }
    }
  }
  ExpectMatchesReference("viewport_clip", image);
}

TEST_F(RasterRules, NonFiniteCoordinatesDrawNothingAndHugeOnesAreClipped) {
  const float nan = std::nanf(""), inf = INFINITY;
  TransformedVertex bad[6] = {Tv(nan, 0, kWhite), Tv(10, 0, kWhite), Tv(10, 10, kWhite),
                              Tv(0, 0, kWhite),   Tv(inf, 5, kWhite), Tv(5, -inf, kWhite)};
  EXPECT_EQ(device_->DrawPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, bad, 6), kDisplayOk);
  const uint16_t lines[6] = {0, 1, 2, 4, 3, 5};
  EXPECT_EQ(device_->DrawIndexedPrimitive(kPrimitiveLineList, kVertexFormatTransformed, bad, 6, lines, 6), kDisplayOk);
  EXPECT_TRUE(LitPixels(Target()).empty());

  ASSERT_EQ(Quad(-3e38f, -3e38f, 3e38f, 3e38f, kWhite), kDisplayOk);
  EXPECT_EQ(LitPixels(Target()), Block(0, 0, 32, 32));
}

TEST_F(RasterRules, LinesLightTheirStartButNotTheirEndOnTheNearestRow) {
  struct Case {
    float x0, y0, x1, y1;
    std::vector<std::pair<int, int>> expected;
  };
  const Case cases[] = {
      {2, 5, 6, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {6, 5, 2, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},          // direction does not matter
      {2.5f, 5.4f, 6.5f, 5.4f, {{3, 5}, {4, 5}, {5, 5}, {6, 5}}},
      {2.25f, 7.5f, 5.0f, 7.5f, {{3, 8}, {4, 8}}},              // row = floor(y + 0.5)
      {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}},                    // y-major
      {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},                    // diagonal
  };
  for (const Case& c : cases) {
    MakeTarget(16, 16);
    TransformedVertex v[2] = {Tv(c.x0, c.y0, kWhite), Tv(c.x1, c.y1, kWhite)};
    ASSERT_EQ(device_->DrawPrimitive(kPrimitiveLineList, kVertexFormatTransformed, v, 2), kDisplayOk);
    auto lit = LitPixels(Target());
    std::sort(lit.begin(), lit.end());
    auto expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lit, expected) << "line (" << c.x0 << ", " << c.y0 << ") - (" << c.x1 << ", " << c.y1 << ")";
  }
}

TEST_F(RasterRules, PointsLightTheNearestPixel) {
  TransformedVertex v[2] = {Tv(3.4f, 4.6f, kWhite), Tv(10.5f, 0.49f, kWhite)};
  ASSERT_EQ(device_->DrawPrimitive(kPrimitivePointList, kVertexFormatTransformed, v, 2), kDisplayOk);
  auto lit = LitPixels(Target());
  std::sort(lit.begin(), lit.end());
  EXPECT_EQ(lit, (std::vector<std::pair<int, int>>{{3, 5}, {11, 0}}));
}

TEST_F(RasterRules, CullModesDropTrianglesByScreenWinding) {
  // Clockwise on screen (y down): top-left, top-right, bottom-left.
  TransformedVertex cw[3] = {Tv(0, 0, kWhite), Tv(20, 0, kWhite), Tv(0, 20, kWhite)};
  TransformedVertex ccw[3] = {cw[0], cw[2], cw[1]};
  struct Case {
    uint32_t cull;
    bool drawsClockwise, drawsCounterClockwise;
  };
  for (Case c : {Case{kCullNone, true, true}, Case{kCullClockwise, false, true},
                 Case{kCullCounterClockwise, true, false}}) {
    for (bool clockwise : {true, false}) {
      MakeTarget(32, 32);
      device_->SetRenderState(RenderState::CullMode, c.cull);
      ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, clockwise ? cw : ccw, 3),
                kDisplayOk);
      bool drawn = !LitPixels(Target()).empty();
      EXPECT_EQ(drawn, clockwise ? c.drawsClockwise : c.drawsCounterClockwise) << "cull " << c.cull;
    }
  }
}

TEST_F(RasterRules, StripsKeepOneWindingAndFansShareTheirFirstVertex) {
  device_->SetRenderState(RenderState::CullMode, kCullCounterClockwise);
  // A strip of two triangles that together make the square (2,2)-(12,12); the second one
  // is listed counter-clockwise and must still be drawn.
  TransformedVertex strip[4] = {Tv(1.5f, 1.5f, kWhite), Tv(11.5f, 1.5f, kWhite), Tv(1.5f, 11.5f, kWhite),
                                Tv(11.5f, 11.5f, kWhite)};
  ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleStrip, kVertexFormatTransformed, strip, 4), kDisplayOk);
  EXPECT_EQ(LitPixels(Target()), Block(2, 2, 12, 12));
}

TEST_F(RasterRules, QuadFansDrawnAsRectanglesMatchTheirTwoTriangles) {
  // Fans of four that form rectangles take a row-by-row path; drawn as a triangle list the
  // same quad must give the same pixels (texture values within one step of rounding).
  struct Case {
    float x0, y0, x1, y1;
    uint32_t c0, c1, c2, c3;
    uint32_t cull;
  };
  const Case cases[] = {
      {2.3f, 1.7f, 27.9f, 20.2f, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, kCullNone},
      {-3.5f, 4.5f, 12.5f, 40.5f, 0xFF204080, 0x80604080, 0x80608040, 0xFF208040, kCullNone},  // planar colours
      {0.5f, 0.5f, 30.5f, 30.5f, 0xFF2040FF, 0x80FF4020, 0xFF20FF40, 0x40204020, kCullNone},   // not planar
      {5.1f, 5.1f, 9.0f, 9.0f, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, kCullCounterClockwise},
      {5.1f, 5.1f, 9.0f, 9.0f, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, kCullClockwise},
  };
  for (const Case& c : cases) {
    FrameImage images[2];
    for (int asList = 0; asList < 2; ++asList) {
      MakeTarget(32, 32);
      auto texture = MakeTexture(8, 8, [](int x, int y) { return 0xFF000000u | (x * 32) << 16 | (y * 32) << 8 | 0x80; });
      device_->SetTexture(0, texture);
      SetFilter(kTextureFilterLinear);
      SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
      device_->SetRenderState(RenderState::CullMode, c.cull);
      TransformedVertex v[4] = {Tv(c.x0, c.y0, c.c0, 0, 0), Tv(c.x1, c.y0, c.c1, 1, 0), Tv(c.x1, c.y1, c.c2, 1, 1),
                                Tv(c.x0, c.y1, c.c3, 0, 1)};
      if (asList) {
        TransformedVertex list[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
        ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, list, 6), kDisplayOk);
      } else {
        ASSERT_EQ(device_->DrawPrimitive(kPrimitiveTriangleFan, kVertexFormatTransformed, v, 4), kDisplayOk);
      }
      images[asList] = Target();
    }
    FrameDifference d = CompareFrames(images[0], images[1], 1);
    EXPECT_EQ(d.differingPixels, 0) << "quad at " << c.x0 << ", " << c.y0 << ": first at " << d.firstX << ", "
                                    << d.firstY;
  }
}

TEST_F(RasterRules, IndexedDrawingReadsVerticesThroughTheIndices) {
  TransformedVertex v[4] = {Tv(1.5f, 1.5f, kWhite), Tv(5.5f, 1.5f, kWhite), Tv(5.5f, 5.5f, kWhite),
                            Tv(1.5f, 5.5f, kWhite)};
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  ASSERT_EQ(device_->DrawIndexedPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, v, 4, indices, 6),
            kDisplayOk);
  EXPECT_EQ(LitPixels(Target()), Block(2, 2, 6, 6));
  const uint16_t outOfRange[3] = {0, 1, 4};
  EXPECT_EQ(device_->DrawIndexedPrimitive(kPrimitiveTriangleList, kVertexFormatTransformed, v, 4, outOfRange, 3),
            kDisplayInvalidArgument);
}

}  // namespace
}  // namespace soft_test
