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
// An upright sprite on the screen: the quad a = (left, top), b = (right, top),
// c = (left, bottom), d = (right, bottom) with texture coordinates (u0, v0) at a and
// (u1, v1) at d, u along the rows and v down the columns, one flat colour (packed as
// PackFlatColour packs it) and one 1/w.
struct ScreenSprite {
  float left, top, right, bottom;
  float u0, v0, u1, v1;
  uint32_t colour;
};

// Draws sprites one after another under one context. A sprite covers the pixels its two
// triangles a-b-c and b-d-c would (those whose centres lie inside it, by the top-left rule),
// and each row is one run: texture coordinates are affine over the whole rectangle, so u is
// found at the first column and v at the first row, then both step in fixed point, where the
// triangle pair works out each row, and each half of a row, afresh. Texel coordinates can
// then differ from the pair's by a few 1/65536ths of a texel: a bilinear weight 1/256th
// apart, a nearest texel apart only where a pixel's centre lies on a texel boundary. What sprites of one size and texture span share (the
// texture planes, the bound spans) is worked out once for a run of them.
class SpriteRaster {
 public:
  explicit SpriteRaster(const RasterContext& ctx);
  // False when the sprite is not one the bound spans draw (too large, culled, state
  // without a fused span, texels past fixed point): nothing was drawn, and the caller draws
  // its two triangles.
  bool Draw(const ScreenSprite& sprite);

 private:
  // What follows from a sprite's size and texture span alone.
  struct Shape {
    double width = 0, height = 0, du = 0, dv = 0;  // the key
    double dsX = 0, dtY = 0;
    bool linear = false;
  };
  bool Reshape(double width, double height, double du, double dv);

  const RasterContext& ctx_;
  bool eligible_ = false;
  bool bound_ = false;  // spans_ holds the binding of shape_
  Shape shape_;
  BoundSpans spans_;
  float boundStep_ = 0;  // what spans_ was bound with
  bool boundLinear_ = false;
};

void RasterLine(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b);
void RasterPoint(const RasterContext& ctx, const RasterVertex& a);

}  // namespace platform::soft
