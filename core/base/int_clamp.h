#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// Float-to-int conversions for positions and sizes that hostile input can push past int's range
// (huge font sizes, endless lines, NaN from a broken script). They stop at int's ends instead of
// being undefined; values inside the range convert exactly as a plain cast would.

// Truncates toward zero, as static_cast<int> does; NaN gives 0.
inline int ClampToInt(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp<double>(v, INT32_MIN, INT32_MAX));
}

// Rounds half away from zero; the half is added in float, as the pixel code always has.
inline int RoundToInt(float v) { return ClampToInt(v >= 0 ? v + 0.5f : v - 0.5f); }

// a + b, stopping at int's ends instead of wrapping.
inline int AddClamped(int a, int b) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}
