#pragma once
// Vertex layouts and the batch record handed to TRenderer::DrawVertices. Every field is
// 32 bits; a back end on any graphics interface keeps these layouts.

#include <cstdint>

// Kinds 1 and 2: untransformed, already lit (the device's lighting is off).
struct TLVertex {
  float x = 0, y = 0, z = 0;
  float reserved = 0;  // the quad builders write 0.5
  uint32_t diffuse = 0;   // TColor32
  uint32_t specular = 0;  // TColor32
  float u = 0, v = 0;
};

// Kind 3: already transformed to screen pixels.
struct TTLVertex {
  float x = 0, y = 0, z = 0;
  float rhw = 0;  // reciprocal w
  uint32_t diffuse = 0;
  uint32_t specular = 0;
  float u = 0, v = 0;
};

// Any other kind: untransformed, lit by the device.
struct TVertex {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  float u = 0, v = 0;
};

// An upright textured rectangle, one colour: the kind-2 quad a = (x0, y0, u0, v0),
// b = (x1, y0, u1, v0), c = (x0, y1, u0, v1), d = (x1, y1, u1, v1), all at z with these
// colours, drawn as the triangles a-b-c and b-d-c. Particles and sprites are mostly these,
// and a back end may draw them without building the vertices.
struct TSpriteQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
  uint32_t diffuse = 0, specular = 0;  // TColor32
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Primitive numbers callers pass with a batch.
enum TPrimitive : int {
  kPointList = 1,
  kLineList = 2,
  kLineStrip = 3,
  kTriangleList = 4,
  kTriangleStrip = 5,
  kTriangleFan = 6,
};

// A batch: the kind selects the layout; the vertices stay the caller's.
struct TVertexSet {
  enum Kind : int32_t { kUnlit = 0, kLit = 2, kScreen = 3 };

  int32_t kind = kUnlit;
  void* vertices = nullptr;
  int32_t count = 0;

  void Init(TLVertex* lit, int32_t n) { kind = kLit, vertices = lit, count = n; }
  void InitScreen(TTLVertex* screen, int32_t n) { kind = kScreen, vertices = screen, count = n; }
  void SetCount(int32_t n) { count = n; }
};
