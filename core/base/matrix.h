#pragma once

#include "core/base/vector.h"

// 3x3 matrix for 2-D affine transforms of row vectors: a point (x, y) maps to
// (x*m00 + y*m10 + m20, x*m01 + y*m11 + m21). The upper-left 2x2 block is the linear
// part, the third row the translation. Default construction gives the identity.
struct TMat3 {
  TVec3 row[3];

  TMat3();
  TMat3(float m00, float m01, float m02,
        float m10, float m11, float m12,
        float m20, float m21, float m22);

  float At(int r, int c) const;
  void Set(int r, int c, float value);

  TVec2 Transform(const TVec2& point) const;

  // The full product this * b: with row vectors, this is applied first, then b.
  TMat3 operator*(const TMat3& b) const;

  // Product of the 2x2 blocks of a and b; m02 = m12 = 0 and the third row is a's.
  static TMat3 Multiply2x2(const TMat3& a, const TMat3& b);
  static TMat3 Rotation(float radians);

  // Rotate and Scale act on the linear part only; the translation row stays as it is.
  void Rotate(float radians);
  void Scale(float sx, float sy);
  void Scale(float s);
};

// 4x4 matrix of row vectors, used for the display's projection. Default is the identity.
struct TMat4 {
  TVec4 row[4];

  TMat4();

  float At(int r, int c) const;
  void Set(int r, int c, float value);

  // Left-handed perspective projection: fov is the vertical field of view in radians,
  // k a horizontal scale the caller supplies, offset the projection centre's shift
  // (an offset component of exactly +-1 gives -10000 in its slot).
  void SetPerspective(float nearPlane, float farPlane, float fov, float k, const TVec2& offset);
};
