#include "core/base/rect.h"

#include <algorithm>

TRect::TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {
  Normalize();
}

bool TRect::Contains(int32_t x, int32_t y) const {
  return left <= x && x < right && top <= y && y < bottom;
}

void TRect::SetUnion(const TRect& a, const TRect& b) {
  left = std::min(a.left, b.left);
  top = std::min(a.top, b.top);
  right = std::max(a.right, b.right);
  bottom = std::max(a.bottom, b.bottom);
  Normalize();
}

void TRect::SetIntersection(const TRect& a, const TRect& b) {
  left = std::max(a.left, b.left);
  top = std::max(a.top, b.top);
  right = std::min(a.right, b.right);
  bottom = std::min(a.bottom, b.bottom);
  Normalize();
}
