// Number-to-integer conversions for the standard libraries. Script numbers are doubles, and a
// plain C++ cast of a double outside the target's range (or of NaN) is undefined, so every
// library that needs an integer goes through one of these instead.
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/lua/lua.h"

namespace lua {

// For counts, positions and lengths: truncated toward zero and clamped to the int range;
// NaN gives 0. An index of 1e300 behaves like the largest int, not like a random one.
inline int clamp_to_int(lua_Number n) {
  if (std::isnan(n)) return 0;
  if (n >= static_cast<lua_Number>(INT_MAX)) return INT_MAX;
  if (n <= static_cast<lua_Number>(INT_MIN)) return INT_MIN;
  return static_cast<int>(n);
}

// As clamp_to_int, for the range of long. The upper bound is the first double above the range
// (LONG_MAX itself is not a double when long has 64 bits).
inline long clamp_to_long(lua_Number n) {
  constexpr lua_Number above_max = -static_cast<lua_Number>(LONG_MIN);
  if (std::isnan(n)) return 0;
  if (n >= above_max) return LONG_MAX;
  if (n <= static_cast<lua_Number>(LONG_MIN)) return LONG_MIN;
  return static_cast<long>(n);
}

// For binary fields of a fixed width: truncated toward zero to a 64-bit integer (a value beyond
// its range, or NaN, gives 0); callers keep the low bits they need, so -1 packs as all ones.
inline int64_t truncate_to_int64(lua_Number n) {
  if (std::isnan(n) || n >= 9223372036854775808.0 || n < -9223372036854775808.0) return 0;
  return static_cast<int64_t>(n);
}

inline uint32_t low_32_bits(lua_Number n) { return static_cast<uint32_t>(truncate_to_int64(n)); }

// To single precision as the hardware rounds: values beyond the float range become infinities
// (a plain cast of them is undefined).
inline float to_float(lua_Number n) {
  if (n > static_cast<lua_Number>(FLT_MAX)) return INFINITY;
  if (n < -static_cast<lua_Number>(FLT_MAX)) return -INFINITY;
  return static_cast<float>(n);
}

}  // namespace lua
