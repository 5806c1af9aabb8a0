#include "core/render/quad_vertices.h"

#include "core/render/draw_spec.h"

#include <cmath>

namespace {
// Which of uv[0] and uv[1] gives u and v at each corner.
constexpr int kCornerU[4] = {0, 1, 1, 0};
constexpr int kCornerV[4] = {0, 0, 1, 1};

// A colour channel keeps its low byte as before; a value no int can hold (NaN, infinite, huge)
// gives 0 instead of an undefined conversion.
uint32_t Channel(float value) {
  const float scaled = value * 255.0f;
  if (!(std::fabs(scaled) < 2147483520.0f)) return 0;
  return static_cast<uint32_t>(static_cast<int>(scaled)) & 0xFF;
}

// Alpha is clamped before it is converted, so NaN and huge values never reach the conversion.
int AlphaByte(float alpha) {
  const float scaled = alpha * 255.0f;
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<int>(scaled);
}
}  // namespace

void BuildQuadVertices(const TVec2& offset, TLVertex out[4], TVec2 corners[4], const TVec2 uv[2],
                       const TDrawSpec& spec, float alpha, const TColor& color) {
  const int alpha255 = AlphaByte(alpha);
  const uint32_t diffuse = static_cast<uint32_t>(alpha255) << 24 | Channel(color.r) << 16 | Channel(color.g) << 8 |
                           Channel(color.b);
  for (int i = 0; i < 4; ++i) {
    out[i] = TLVertex();
    corners[i] = spec.transform.Transform(corners[i]);
    out[i].x = corners[i].x + offset.x;
    out[i].y = corners[i].y + offset.y;
    out[i].z = 0.1f;
    out[i].reserved = 0.5f;
    out[i].diffuse = diffuse;
    out[i].specular = 0xFF000000u;
    out[i].u = uv[kCornerU[i]].x;
    out[i].v = uv[kCornerV[i]].y;
  }
}
