// The quad routine: corners through the draw spec's transform, the uv table, and a clamped alpha.
#include "core/render/quad_vertices.h"

#include <gtest/gtest.h>

#include "core/render/draw_spec.h"

namespace {

TEST(QuadVerticesTest, AlphaIsClampedAndColourTruncated) {
  struct Case {
    float alpha;
    uint32_t alphaByte;
  };
  const Case cases[] = {{1.5f, 255}, {-0.2f, 0}, {0.5f, 127}, {1.0f, 255}};
  for (const Case& c : cases) {
    TLVertex out[4];
    TVec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const TVec2 uv[2] = {{0, 0}, {1, 1}};
    BuildQuadVertices(TVec2(0, 0), out, corners, uv, TDrawSpec(), c.alpha, TColor(1.0f, 0.5f, 0.999f, 0.1f));
    for (const TLVertex& v : out) {
      EXPECT_EQ(v.diffuse, c.alphaByte << 24 | 0xFF7FFEu) << c.alpha;
      EXPECT_EQ(v.specular, 0xFF000000u);
    }
  }
}

TEST(QuadVerticesTest, CornersAreTransformedInPlaceAndTakeTheirUvFromTheTable) {
  TDrawSpec spec(TVec2(100, 50), 1.0f, 2.0f, 0);
  TVec2 corners[4] = {{-1, -2}, {3, -2}, {3, 4}, {-1, 4}};
  const TVec2 uv[2] = {{0.25f, 0.5f}, {0.75f, 1.0f}};
  TLVertex out[4];
  BuildQuadVertices(TVec2(10, 20), out, corners, uv, spec, 1.0f, TColor(1, 1, 1, 1));
  const float expectX[4] = {98, 106, 106, 98}, expectY[4] = {46, 46, 58, 58};
  const float expectU[4] = {0.25f, 0.75f, 0.75f, 0.25f}, expectV[4] = {0.5f, 0.5f, 1.0f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(corners[i].x, expectX[i]);
    EXPECT_FLOAT_EQ(corners[i].y, expectY[i]);
    EXPECT_FLOAT_EQ(out[i].x, expectX[i] + 10);
    EXPECT_FLOAT_EQ(out[i].y, expectY[i] + 20);
    EXPECT_FLOAT_EQ(out[i].z, 0.1f);
    EXPECT_FLOAT_EQ(out[i].reserved, 0.5f);
    EXPECT_FLOAT_EQ(out[i].u, expectU[i]);
    EXPECT_FLOAT_EQ(out[i].v, expectV[i]);
  }
}

}  // namespace
