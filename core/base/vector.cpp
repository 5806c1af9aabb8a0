#include "core/base/vector.h"

#include <cmath>

float TVec2::Length() const { return std::sqrt(LengthSquared()); }

void TVec2::Normalize() {
  const float length = Length();
  if (length != 0.0f) {
    *this /= length;
  }
}

float TVec3::Length() const { return std::sqrt(LengthSquared()); }
