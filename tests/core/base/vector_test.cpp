#include "core/base/vector.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(VectorTest, DefaultsAreZero) {
  const TVec2 v2;
  const TVec3 v3;
  const TVec4 v4;
  EXPECT_EQ(v2.x + v2.y, 0.0f);
  EXPECT_EQ(v3.x + v3.y + v3.z, 0.0f);
  EXPECT_EQ(v4.x + v4.y + v4.z + v4.w, 0.0f);
}

TEST(VectorTest, Vec2Arithmetic) {
  TVec2 a(1, 2);
  const TVec2 b(3, -4);
  a += b;
  EXPECT_EQ(a.x, 4.0f);
  EXPECT_EQ(a.y, -2.0f);
  a -= TVec2(1, 1);
  a *= 2.0f;
  EXPECT_EQ(a.x, 6.0f);
  EXPECT_EQ(a.y, -6.0f);
  a /= 3.0f;
  EXPECT_EQ(a.x, 2.0f);
  EXPECT_EQ(a.y, -2.0f);

  const TVec2 sum = TVec2(1, 2) + b;
  const TVec2 diff = TVec2(1, 2) - b;
  const TVec2 left = 2.0f * b;
  const TVec2 right = b * 2.0f;
  const TVec2 neg = b.Negate();
  EXPECT_EQ(sum.x, 4.0f);
  EXPECT_EQ(diff.y, 6.0f);
  EXPECT_EQ(left.x, right.x);
  EXPECT_EQ(left.y, -8.0f);
  EXPECT_EQ(neg.x, -3.0f);
  EXPECT_EQ(neg.y, 4.0f);
  EXPECT_EQ(Dot(TVec2(1, 2), b), -5.0f);
}

TEST(VectorTest, DivisionByZeroIsNotTrapped) {
  TVec2 v(1, -1);
  v /= 0.0f;
  EXPECT_TRUE(std::isinf(v.x));
  EXPECT_TRUE(std::isinf(v.y));
}

TEST(VectorTest, Lengths) {
  EXPECT_EQ(TVec2(3, 4).LengthSquared(), 25.0f);
  EXPECT_EQ(TVec2(3, 4).Length(), 5.0f);
  EXPECT_EQ(TVec3(2, 3, 6).LengthSquared(), 49.0f);
  EXPECT_EQ(TVec3(2, 3, 6).Length(), 7.0f);
  EXPECT_EQ(Dot(TVec3(1, 2, 3), TVec3(4, 5, 6)), 32.0f);
}

TEST(VectorTest, NormalizeScalesToUnitAndLeavesZeroAlone) {
  TVec2 v(3, 4);
  v.Normalize();
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);

  TVec2 zero;
  zero.Normalize();
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.y, 0.0f);
  EXPECT_FALSE(std::isnan(zero.x));
}

TEST(VectorTest, Vec3FromVec2) {
  const TVec3 v(TVec2(1, 2), 3);
  EXPECT_EQ(v.x, 1.0f);
  EXPECT_EQ(v.y, 2.0f);
  EXPECT_EQ(v.z, 3.0f);
}
