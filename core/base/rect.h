#pragma once

#include <cstdint>

// Integer rectangle; right and bottom are exclusive. No ordering is enforced: an
// intersection may come out empty (right <= left or bottom <= top) or inverted, and
// callers test the result.
struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  TRect() = default;
  TRect(int32_t l, int32_t t, int32_t r, int32_t b);

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }

  bool Contains(int32_t x, int32_t y) const;
  // Whether the two cover some of the same area (right and bottom exclusive: rectangles that
  // only touch do not overlap).
  bool Overlaps(const TRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  // Both keep what they compute: empty rectangles widen a union like any other,
  // and disjoint rectangles give an inverted intersection.
  void SetUnion(const TRect& a, const TRect& b);
  void SetIntersection(const TRect& a, const TRect& b);
  // Called whenever the four values are set; rectangles are never reordered, so this
  // deliberately changes nothing.
  void Normalize() {}

  bool operator==(const TRect&) const = default;
};
