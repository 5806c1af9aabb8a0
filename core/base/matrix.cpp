#include "core/base/matrix.h"

#include <cmath>

namespace {

float Component(const TVec3& v, int c) { return c == 0 ? v.x : (c == 1 ? v.y : v.z); }

float& Component(TVec3& v, int c) { return c == 0 ? v.x : (c == 1 ? v.y : v.z); }

float Component(const TVec4& v, int c) {
  switch (c) {
    case 0: return v.x;
    case 1: return v.y;
    case 2: return v.z;
    default: return v.w;
  }
}

float& Component(TVec4& v, int c) {
  switch (c) {
    case 0: return v.x;
    case 1: return v.y;
    case 2: return v.z;
    default: return v.w;
  }
}

// The projection-centre term numerator / (1 - |offset|); an offset of exactly +-1 would
// divide by zero and gets the fixed value -10000 instead, whatever its sign.
float CentreShift(float numerator, float offset) {
  const float magnitude = std::fabs(offset);
  if (magnitude == 1.0f) {
    return -10000.0f;
  }
  return numerator / (1.0f - magnitude);
}

}  // namespace

TMat3::TMat3() : row{TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 1)} {}

TMat3::TMat3(float m00, float m01, float m02,
             float m10, float m11, float m12,
             float m20, float m21, float m22)
    : row{TVec3(m00, m01, m02), TVec3(m10, m11, m12), TVec3(m20, m21, m22)} {}

float TMat3::At(int r, int c) const { return Component(row[r], c); }

void TMat3::Set(int r, int c, float value) { Component(row[r], c) = value; }

TVec2 TMat3::Transform(const TVec2& p) const {
  return TVec2(p.x * row[0].x + p.y * row[1].x + row[2].x,
               p.x * row[0].y + p.y * row[1].y + row[2].y);
}

TMat3 TMat3::operator*(const TMat3& b) const {
  TMat3 product;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      product.Set(i, j, At(i, 0) * b.At(0, j) + At(i, 1) * b.At(1, j) + At(i, 2) * b.At(2, j));
    }
  }
  return product;
}

TMat3 TMat3::Multiply2x2(const TMat3& a, const TMat3& b) {
  TMat3 product;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      product.Set(i, j, a.At(i, 0) * b.At(0, j) + a.At(i, 1) * b.At(1, j));
    }
    product.Set(i, 2, 0.0f);
  }
  product.row[2] = a.row[2];
  return product;
}

TMat3 TMat3::Rotation(float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return TMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

void TMat3::Rotate(float radians) { *this = Multiply2x2(*this, Rotation(radians)); }

void TMat3::Scale(float sx, float sy) { *this = Multiply2x2(*this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1)); }

void TMat3::Scale(float s) { Scale(s, s); }

TMat4::TMat4() : row{TVec4(1, 0, 0, 0), TVec4(0, 1, 0, 0), TVec4(0, 0, 1, 0), TVec4(0, 0, 0, 1)} {}

float TMat4::At(int r, int c) const { return Component(row[r], c); }

void TMat4::Set(int r, int c, float value) { Component(row[r], c) = value; }

void TMat4::SetPerspective(float nearPlane, float farPlane, float fov, float k, const TVec2& offset) {
  const float cot = std::cos(fov / 2) / std::sin(fov / 2);
  const float depth = farPlane - nearPlane;
  for (TVec4& r : row) {
    r = TVec4();
  }
  row[0].x = cot * k;
  row[1].y = cot;
  row[2].x = CentreShift(-offset.x, offset.x);
  row[2].y = CentreShift(offset.y, offset.y);
  row[2].z = farPlane / depth;
  row[2].w = 1.0f;
  row[3].z = -nearPlane * farPlane / depth;
}
