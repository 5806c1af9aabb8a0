#pragma once

// Small float vectors. Plain values: copies are member-wise, default construction gives zeros.

struct TVec2 {
  float x = 0.0f;
  float y = 0.0f;

  TVec2() = default;
  TVec2(float x_, float y_) : x(x_), y(y_) {}

  TVec2& operator+=(const TVec2& o) { x += o.x; y += o.y; return *this; }
  TVec2& operator-=(const TVec2& o) { x -= o.x; y -= o.y; return *this; }
  TVec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // No test for zero: dividing by 0 gives infinities, as callers expect of floats.
  TVec2& operator/=(float s) { x /= s; y /= s; return *this; }

  TVec2 operator+(const TVec2& o) const { return TVec2(x + o.x, y + o.y); }
  TVec2 operator-(const TVec2& o) const { return TVec2(x - o.x, y - o.y); }
  TVec2 operator*(float s) const { return TVec2(x * s, y * s); }
  TVec2 Negate() const { return TVec2(-x, -y); }

  float LengthSquared() const { return x * x + y * y; }
  float Length() const;
  // Scales to unit length in place; a vector of length exactly 0 is left as it is.
  void Normalize();
};

inline TVec2 operator*(float s, const TVec2& v) { return v * s; }
inline float Dot(const TVec2& a, const TVec2& b) { return a.x * b.x + a.y * b.y; }

struct TVec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  TVec3() = default;
  TVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  TVec3(const TVec2& xy, float z_) : x(xy.x), y(xy.y), z(z_) {}

  float LengthSquared() const { return x * x + y * y + z * z; }
  float Length() const;
};

inline float Dot(const TVec3& a, const TVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct TVec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  TVec4() = default;
  TVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};
