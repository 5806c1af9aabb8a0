#include "platform/api/device_3d.h"

namespace platform {

void SpriteVertices(const SpriteQuad* sprites, uint32_t count, LitVertex* vertices, uint16_t* indices,
                    uint16_t firstVertex) {
  for (uint32_t i = 0; i < count; ++i) {
    const SpriteQuad& s = sprites[i];
    LitVertex* v = vertices + 4 * i;
    v[0] = LitVertex{s.x0, s.y0, s.z, 0, s.diffuse, s.specular, s.u0, s.v0};
    v[1] = LitVertex{s.x1, s.y0, s.z, 0, s.diffuse, s.specular, s.u1, s.v0};
    v[2] = LitVertex{s.x0, s.y1, s.z, 0, s.diffuse, s.specular, s.u0, s.v1};
    v[3] = LitVertex{s.x1, s.y1, s.z, 0, s.diffuse, s.specular, s.u1, s.v1};
    const auto a = static_cast<uint16_t>(firstVertex + 4 * i);
    uint16_t* at = indices + 6 * i;
    at[0] = a, at[1] = static_cast<uint16_t>(a + 1), at[2] = static_cast<uint16_t>(a + 2);
    at[3] = static_cast<uint16_t>(a + 1), at[4] = static_cast<uint16_t>(a + 3), at[5] = static_cast<uint16_t>(a + 2);
  }
}

DisplayResult Device3D::DrawSprites(const SpriteQuad* sprites, uint32_t count) {
  if (!sprites && count > 0) return kDisplayInvalidArgument;
  // A few at a time, so the vertices fit on the stack.
  constexpr uint32_t kChunk = 64;
  LitVertex vertices[4 * kChunk];
  uint16_t indices[6 * kChunk];
  for (uint32_t first = 0; first < count; first += kChunk) {
    const uint32_t n = count - first < kChunk ? count - first : kChunk;
    SpriteVertices(sprites + first, n, vertices, indices);
    const DisplayResult result =
        DrawIndexedPrimitive(kPrimitiveTriangleList, kVertexFormatLit, vertices, 4 * n, indices, 6 * n);
    if (result != kDisplayOk) return result;
  }
  return kDisplayOk;
}

}  // namespace platform
