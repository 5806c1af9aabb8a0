// Scan conversion of triangles, lines and points in screen space into spans.
// See device_3d.h for the pixel-centre, fill and line rules this implements.
#pragma once

#include <cstdint>

#include "platform/soft/span_pipeline.h"

namespace platform::soft {

// A vertex after transformation: screen position, depth, 1/w, colours (channels b, g, r,
// a in 0..255) and texture coordinates.
struct RasterVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  float color[4] = {};
  float specular[4] = {};
  float u = 0, v = 0;
};

struct RasterContext {
  const PixelPipeline* pipeline = nullptr;
  // Pixels outside [left, right) x [top, bottom) are never drawn (the viewport).
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  uint32_t cullMode = kCullNone;
  bool flatShading = false;
  // Every span through the general pipeline (tests compare the fast paths with it).
  bool generalSpansOnly = false;
};

void RasterTriangle(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
// Draws triangle a-b-c, then triangle d-e-f, with exactly the pixels of two RasterTriangle
// calls. The two are walked together row by row, so that where the second carries on a row
// of the first (the two halves of a quad) one run draws both.
void RasterTrianglePair(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                        const RasterVertex& d, const RasterVertex& e, const RasterVertex& f);
// Draws triangles a-b-c and b-d-c, an upright quad with a-b along its top and c-d along its
// bottom (the way the 2-D particle renderer indexes its quads), with exactly the pixels of
// RasterTrianglePair(a, b, c, b, d, c), its shared work done once. False when the quad is
// not of that shape or not drawn by the bound spans; then nothing was drawn.
bool RasterQuad(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                const RasterVertex& d);
// Draws the fan a-b-c-d as one rectangle when it is one (edges along the axes, and the
// fourth corner's attributes in the plane of the other three), with exactly the pixels and
// values of its two triangles, one span per row. False when it is not such a rectangle.
bool RasterRectangle(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                     const RasterVertex& d);
void RasterLine(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b);
void RasterPoint(const RasterContext& ctx, const RasterVertex& a);

}  // namespace platform::soft
