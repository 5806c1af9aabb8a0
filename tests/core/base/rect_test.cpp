#include "core/base/rect.h"

#include <gtest/gtest.h>

TEST(RectTest, ContainsIncludesLeftTopAndExcludesRightBottom) {
  const TRect r(10, 20, 30, 40);
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {10, 20, true},  {29, 39, true},  {30, 20, false}, {10, 40, false},
      {9, 25, false},  {15, 19, false}, {20, 30, true},  {30, 40, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
}

TEST(RectTest, EmptyRectangleContainsNothing) {
  EXPECT_FALSE(TRect(5, 5, 5, 5).Contains(5, 5));
}

TEST(RectTest, UnionTakesOuterEdges) {
  TRect u;
  u.SetUnion(TRect(0, 5, 10, 15), TRect(-3, 8, 4, 20));
  EXPECT_EQ(u, TRect(-3, 5, 10, 20));
}

TEST(RectTest, UnionIsWidenedByEmptyRectangle) {
  TRect u;
  u.SetUnion(TRect(10, 10, 20, 20), TRect(0, 0, 0, 0));
  EXPECT_EQ(u, TRect(0, 0, 20, 20));
}

TEST(RectTest, IntersectionOfOverlappingRectangles) {
  TRect i;
  i.SetIntersection(TRect(0, 0, 10, 10), TRect(5, -5, 15, 8));
  EXPECT_EQ(i, TRect(5, 0, 10, 8));
  EXPECT_EQ(i.Width(), 5);
  EXPECT_EQ(i.Height(), 8);
}

TEST(RectTest, IntersectionOfDisjointRectanglesStaysInverted) {
  TRect i;
  i.SetIntersection(TRect(0, 0, 10, 10), TRect(20, 30, 25, 35));
  EXPECT_EQ(i, TRect(20, 30, 10, 10));
  EXPECT_LT(i.right, i.left);
  EXPECT_LT(i.bottom, i.top);
}

TEST(RectTest, InvertedValuesAreNeverReordered) {
  TRect r(10, 10, 0, 0);
  r.Normalize();
  EXPECT_EQ(r, TRect(10, 10, 0, 0));
  const TRect copy = r;
  EXPECT_EQ(copy.left, 10);
  EXPECT_EQ(copy.right, 0);
}

// Edges are exclusive on the right and bottom: rectangles side by side or one above the other
// only touch; one pixel in common is an overlap, from either side.
TEST(RectTest, OverlapsNeedsAPixelInCommon) {
  const TRect box(10, 10, 20, 20);
  const struct {
    TRect other;
    bool overlaps;
  } cases[] = {
      {TRect(20, 10, 30, 20), false}, {TRect(0, 10, 10, 20), false}, {TRect(10, 20, 20, 30), false},
      {TRect(10, 0, 20, 10), false},  {TRect(19, 19, 30, 30), true}, {TRect(0, 0, 11, 11), true},
      {TRect(12, 12, 14, 14), true},  {TRect(0, 0, 40, 40), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(box.Overlaps(c.other), c.overlaps) << c.other.left << "," << c.other.top;
    EXPECT_EQ(c.other.Overlaps(box), c.overlaps) << c.other.left << "," << c.other.top;
  }
}
