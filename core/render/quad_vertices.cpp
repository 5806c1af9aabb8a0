#include "core/render/quad_vertices.h"

#include "core/render/draw_spec.h"

namespace {
// Which of uv[0] and uv[1] gives u and v at each corner.
constexpr int kCornerU[4] = {0, 1, 1, 0};
constexpr int kCornerV[4] = {0, 0, 1, 1};

uint32_t Channel(float value) { return static_cast<uint32_t>(static_cast<int>(value * 255.0f)) & 0xFF; }
}  // namespace

void BuildQuadVertices(const TVec2& offset, TLVertex out[4], TVec2 corners[4], const TVec2 uv[2],
                       const TDrawSpec& spec, float alpha, const TColor& color) {
  int alpha255 = static_cast<int>(alpha * 255.0f);
  if (alpha255 < 0) alpha255 = 0;
  if (alpha255 > 255) alpha255 = 255;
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
