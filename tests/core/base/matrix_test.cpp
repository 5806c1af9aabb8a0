#include "core/base/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

void ExpectPoint(const TVec2& p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-5f);
  EXPECT_NEAR(p.y, y, 1e-5f);
}

void ExpectMatrix(const TMat3& m, const float (&expected)[9]) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(m.At(r, c), expected[r * 3 + c], 1e-5f) << "element " << r << c;
    }
  }
}

}  // namespace

TEST(Mat3Test, DefaultIsIdentity) {
  ExpectMatrix(TMat3(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

TEST(Mat3Test, TransformUsesRowVectorsWithTranslationInThirdRow) {
  const TMat3 m(2, 3, 0, 5, 7, 0, 11, 13, 1);
  // (x*m00 + y*m10 + m20, x*m01 + y*m11 + m21)
  ExpectPoint(m.Transform(TVec2(1, 10)), 1 * 2 + 10 * 5 + 11, 1 * 3 + 10 * 7 + 13);
}

TEST(Mat3Test, ProductAppliesLeftOperandFirst) {
  TMat3 translate;
  translate.Set(2, 0, 10);
  TMat3 scale;
  scale.Scale(2);
  // Translate then scale: (1,0) -> (11,0) -> (22,0).
  ExpectPoint((translate * scale).Transform(TVec2(1, 0)), 22, 0);
  // Scale then translate: (1,0) -> (2,0) -> (12,0).
  ExpectPoint((scale * translate).Transform(TVec2(1, 0)), 12, 0);
}

TEST(Mat3Test, FullProductOfGeneralMatrices) {
  const TMat3 a(1, 2, 3, 4, 5, 6, 7, 8, 9);
  const TMat3 b(9, 8, 7, 6, 5, 4, 3, 2, 1);
  ExpectMatrix(a * b, {30, 24, 18, 84, 69, 54, 138, 114, 90});
}

TEST(Mat3Test, Multiply2x2KeepsFirstTranslationAndClearsLastColumn) {
  const TMat3 a(1, 2, 9, 3, 4, 9, 5, 6, 7);
  const TMat3 b(5, 6, 8, 7, 8, 8, 100, 200, 300);
  ExpectMatrix(TMat3::Multiply2x2(a, b), {19, 22, 0, 43, 50, 0, 5, 6, 7});
}

TEST(Mat3Test, RotateTurnsLinearPartOnly) {
  TMat3 m;
  m.Set(2, 0, 5);
  m.Set(2, 1, 7);
  m.Rotate(std::numbers::pi_v<float> / 2);
  ExpectPoint(m.Transform(TVec2(1, 0)), 5, 8);
  ExpectPoint(m.Transform(TVec2(0, 0)), 5, 7);
}

TEST(Mat3Test, RotationMatrixLayout) {
  const float a = 0.3f;
  ExpectMatrix(TMat3::Rotation(a), {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1});
}

TEST(Mat3Test, ScaleKeepsTranslation) {
  TMat3 m;
  m.Set(2, 0, 4);
  m.Set(2, 1, -4);
  m.Scale(2, 3);
  ExpectPoint(m.Transform(TVec2(1, 1)), 6, -1);
  m.Scale(0.5f);
  ExpectPoint(m.Transform(TVec2(1, 1)), 5, -2.5f);
}

TEST(Mat4Test, DefaultIsIdentity) {
  const TMat4 m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(m.At(r, c), r == c ? 1.0f : 0.0f);
    }
  }
}

TEST(Mat4Test, PerspectiveLayout) {
  TMat4 m;
  const float fov = std::numbers::pi_v<float> / 2;  // cotangent of 45 degrees is 1
  m.SetPerspective(1.0f, 11.0f, fov, 0.75f, TVec2(0.5f, -0.5f));
  const float expected[4][4] = {
      {0.75f, 0, 0, 0},
      {0, 1, 0, 0},
      {-1.0f, -1.0f, 1.1f, 1},  // -0.5/(1-0.5) and -0.5/(1-0.5)
      {0, 0, -1.1f, 0},
  };
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(m.At(r, c), expected[r][c], 1e-5f) << "element " << r << c;
    }
  }
}

TEST(Mat4Test, PerspectiveOffsetOfOneGivesFixedShift) {
  struct Case {
    TVec2 offset;
    float m20;
    float m21;
  };
  const Case cases[] = {
      {TVec2(1, 0), -10000.0f, 0.0f},
      {TVec2(-1, 0), -10000.0f, 0.0f},
      {TVec2(0, 1), 0.0f, -10000.0f},
      {TVec2(0, -1), 0.0f, -10000.0f},
  };
  for (const Case& c : cases) {
    TMat4 m;
    m.SetPerspective(0.1f, 1000.0f, 1.0f, 1.0f, c.offset);
    EXPECT_EQ(m.At(2, 0), c.m20) << c.offset.x << "," << c.offset.y;
    EXPECT_EQ(m.At(2, 1), c.m21) << c.offset.x << "," << c.offset.y;
  }
}
