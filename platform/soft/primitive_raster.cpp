#include "platform/soft/primitive_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::soft {

namespace {

// The attributes a span interpolates, in one array so setup can loop over them.
enum Attr { kZ, kW, kS, kT, kC0, kC1, kC2, kC3, kS0, kS1, kS2, kS3, kAttrCount };

void Gather(const RasterVertex& v, bool perspective, double* out) {
  out[kZ] = v.z;
  out[kW] = v.rhw;
  out[kS] = perspective ? v.u * v.rhw : v.u;
  out[kT] = perspective ? v.v * v.rhw : v.v;
  for (int k = 0; k < 4; ++k) {
    out[kC0 + k] = v.color[k];
    out[kS0 + k] = v.specular[k];
  }
}

SpanAttributes MakeSpan(const double* value, const double* step) {
  SpanAttributes a;
  a.z = static_cast<float>(value[kZ]);
  a.dz = static_cast<float>(step[kZ]);
  a.w = static_cast<float>(value[kW]);
  a.dw = static_cast<float>(step[kW]);
  a.s = static_cast<float>(value[kS]);
  a.ds = static_cast<float>(step[kS]);
  a.t = static_cast<float>(value[kT]);
  a.dt = static_cast<float>(step[kT]);
  for (int k = 0; k < 4; ++k) {
    a.color[k] = static_cast<float>(value[kC0 + k]);
    a.dcolor[k] = static_cast<float>(step[kC0 + k]);
    a.specular[k] = static_cast<float>(value[kS0 + k]);
    a.dspecular[k] = static_cast<float>(step[kS0 + k]);
  }
  return a;
}

bool Finite(const RasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool SameColour(const float* a, const float* b, const float* c) {
  for (int k = 0; k < 4; ++k) {
    if (a[k] != b[k] || a[k] != c[k]) return false;
  }
  return true;
}

// ceil(v) as an int, kept inside [lo, hi] (also for values far outside int's range).
int CeilClamped(double v, int lo, int hi) {
  if (!(v > lo)) return lo;  // also NaN
  if (v >= hi) return hi;
  return static_cast<int>(std::ceil(v));
}

// An edge from `top` to `bottom`, always taken with its ends ordered by y, so that two
// triangles sharing an edge compute the same x on every row.
struct Edge {
  double x0, y0, slope;
  Edge(const RasterVertex& top, const RasterVertex& bottom)
      : x0(top.x), y0(top.y),
        slope(bottom.y > top.y ? (static_cast<double>(bottom.x) - top.x) / (static_cast<double>(bottom.y) - top.y)
                               : 0.0) {}
  double XAt(double y) const { return x0 + (y - y0) * slope; }
};

// The attributes that vary over a primitive; the others keep their first value.
struct ActiveAttributes {
  int index[kAttrCount];
  int count = 0;
};

ActiveAttributes FindActive(const double* dx, const double* dy) {
  ActiveAttributes active;
  for (int k = 0; k < kAttrCount; ++k) {
    if (dx[k] != 0.0 || dy[k] != 0.0) active.index[active.count++] = k;
  }
  return active;
}

SpanMode ModeFor(const PixelPipeline& p, bool perspective, bool gouraud, bool gouraudSpecular, double texelsPerPixel) {
  SpanMode m;
  m.perspective = perspective;
  m.gouraud = gouraud;
  m.gouraudSpecular = gouraudSpecular;
  m.linear = texelsPerPixel > 1.0001 ? p.minLinear : p.magLinear;
  return m;
}


// What a triangle's pixels need: the attribute planes through its corners and the span
// function for its states.
struct PlaneSetup {
  double va[kAttrCount];  // values at the first corner
  double dx[kAttrCount];  // change per pixel to the right
  double dy[kAttrCount];  // change per pixel down
  double originX, originY;
  SpanMode mode;
  SpanFunction span;
};

// False when the triangle has no area or is culled.
bool SetUpPlanes(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                 PlaneSetup* out) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return false;
  const double area = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                      (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y);
  if (area == 0.0 || !std::isfinite(area)) return false;
  // y points down, so a positive area is a clockwise triangle on screen.
  if (ctx.cullMode == kCullClockwise && area > 0) return false;
  if (ctx.cullMode == kCullCounterClockwise && area < 0) return false;

  const PixelPipeline& p = *ctx.pipeline;
  const bool perspective = a.rhw != b.rhw || a.rhw != c.rhw;
  double* va = out->va;
  double vb[kAttrCount], vc[kAttrCount];
  Gather(a, perspective, va);
  Gather(b, perspective, vb);
  Gather(c, perspective, vc);
  if (ctx.flatShading) {  // the first vertex colours the whole triangle
    for (int k = kC0; k < kAttrCount; ++k) vb[k] = vc[k] = va[k];
  }

  // Plane of each attribute: value(x, y) = va + dx * (x - a.x) + dy * (y - a.y).
  const double e1x = static_cast<double>(b.x) - a.x, e1y = static_cast<double>(b.y) - a.y;
  const double e2x = static_cast<double>(c.x) - a.x, e2y = static_cast<double>(c.y) - a.y;
  for (int k = 0; k < kAttrCount; ++k) {
    double d1 = vb[k] - va[k], d2 = vc[k] - va[k];
    out->dx[k] = (d1 * e2y - d2 * e1y) / area;
    out->dy[k] = (d2 * e1x - d1 * e2x) / area;
  }
  out->originX = a.x;
  out->originY = a.y;

  const bool gouraud = !ctx.flatShading && !SameColour(a.color, b.color, c.color);
  const bool gouraudSpecular = !ctx.flatShading && !SameColour(a.specular, b.specular, c.specular);
  double texelsPerPixel = 0;
  if (p.textured) {
    const double* dx = out->dx;
    const double* dy = out->dy;
    double scale = perspective ? 1.0 / std::max(1e-6, std::fabs(va[kW])) : 1.0;
    texelsPerPixel = scale * std::max({std::fabs(dx[kS]) * p.texture.width, std::fabs(dy[kS]) * p.texture.width,
                                       std::fabs(dx[kT]) * p.texture.height, std::fabs(dy[kT]) * p.texture.height});
  }
  out->mode = ModeFor(p, perspective, gouraud, gouraudSpecular, texelsPerPixel);
  out->span = ChooseSpanFunction(p, out->mode);
  return true;
}

// Emits the span [xs, xe) of row y with the plane's values at its first pixel.
class SpanEmitter {
 public:
  explicit SpanEmitter(const PlaneSetup& plane) : plane_(plane) {
    active_ = FindActive(plane.dx, plane.dy);
    double value[kAttrCount];
    std::copy(plane.va, plane.va + kAttrCount, value);
    span_ = MakeSpan(value, plane.dx);
  }
  void Emit(const PixelPipeline& p, int y, int xs, int xe) {
    float* slots[kAttrCount] = {&span_.z, &span_.w, &span_.s, &span_.t, &span_.color[0], &span_.color[1],
                                &span_.color[2], &span_.color[3], &span_.specular[0], &span_.specular[1],
                                &span_.specular[2], &span_.specular[3]};
    for (int i = 0; i < active_.count; ++i) {
      const int k = active_.index[i];
      *slots[k] = static_cast<float>(plane_.va[k] + plane_.dx[k] * (xs - plane_.originX) +
                                     plane_.dy[k] * (y - plane_.originY));
    }
    plane_.span(p, plane_.mode, y, xs, xe, span_);
  }

 private:
  const PlaneSetup& plane_;
  ActiveAttributes active_;
  SpanAttributes span_;
};

}  // namespace

void RasterTriangle(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  PlaneSetup plane;
  if (!SetUpPlanes(ctx, a, b, c, &plane)) return;
  const PixelPipeline& p = *ctx.pipeline;
  SpanEmitter emitter(plane);

  const RasterVertex* v[3] = {&a, &b, &c};
  std::sort(v, v + 3, [](const RasterVertex* l, const RasterVertex* r) { return l->y < r->y; });
  const RasterVertex& top = *v[0];
  const RasterVertex& mid = *v[1];
  const RasterVertex& bottom = *v[2];

  const int yStart = CeilClamped(top.y, ctx.clipTop, ctx.clipBottom);
  const int yEnd = CeilClamped(bottom.y, ctx.clipTop, ctx.clipBottom);
  const Edge longEdge(top, bottom), upperEdge(top, mid), lowerEdge(mid, bottom);
  for (int y = yStart; y < yEnd; ++y) {
    const double fy = y;
    double xLong = longEdge.XAt(fy);
    double xShort = fy < mid.y ? upperEdge.XAt(fy) : lowerEdge.XAt(fy);
    double xl = std::min(xLong, xShort), xr = std::max(xLong, xShort);
    int xs = CeilClamped(xl, ctx.clipLeft, ctx.clipRight);
    int xe = CeilClamped(xr, ctx.clipLeft, ctx.clipRight);
    if (xs < xe) emitter.Emit(p, y, xs, xe);
  }
}

bool RasterRectangle(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                     const RasterVertex& d) {
  const bool rowsFirst = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
  const bool columnsFirst = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
  if (!rowsFirst && !columnsFirst) return false;
  if (a.rhw != b.rhw || a.rhw != c.rhw || a.rhw != d.rhw) return false;
  // Both triangles of the fan lie in one plane only when the fourth corner continues it.
  double va[kAttrCount], vb[kAttrCount], vc[kAttrCount], vd[kAttrCount];
  Gather(a, false, va);
  Gather(b, false, vb);
  Gather(c, false, vc);
  Gather(d, false, vd);
  const int firstChecked = ctx.flatShading ? kC0 : kAttrCount;  // flat: colours come from a
  for (int k = 0; k < kAttrCount; ++k) {
    if (k >= firstChecked) break;
    if (va[k] + vc[k] != vb[k] + vd[k]) return false;
  }
  PlaneSetup plane;
  if (!SetUpPlanes(ctx, a, b, c, &plane)) return true;  // no area, or culled: nothing to draw
  const PixelPipeline& p = *ctx.pipeline;
  SpanEmitter emitter(plane);
  const int xs = CeilClamped(std::min(a.x, c.x), ctx.clipLeft, ctx.clipRight);
  const int xe = CeilClamped(std::max(a.x, c.x), ctx.clipLeft, ctx.clipRight);
  const int ys = CeilClamped(std::min(a.y, c.y), ctx.clipTop, ctx.clipBottom);
  const int ye = CeilClamped(std::max(a.y, c.y), ctx.clipTop, ctx.clipBottom);
  if (xs >= xe) return true;
  for (int y = ys; y < ye; ++y) emitter.Emit(p, y, xs, xe);
  return true;
}

void RasterLine(const RasterContext& ctx, const RasterVertex& a0, const RasterVertex& b0) {
  if (!Finite(a0) || !Finite(b0)) return;
  const PixelPipeline& p = *ctx.pipeline;
  const bool xMajor = std::fabs(b0.x - a0.x) >= std::fabs(b0.y - a0.y);
  const bool swap = xMajor ? b0.x < a0.x : b0.y < a0.y;
  const RasterVertex& a = swap ? b0 : a0;
  const RasterVertex& b = swap ? a0 : b0;
  const double length = xMajor ? static_cast<double>(b.x) - a.x : static_cast<double>(b.y) - a.y;
  if (length <= 0.0) return;

  const bool perspective = a.rhw != b.rhw;
  double va[kAttrCount], vb[kAttrCount], step[kAttrCount];
  Gather(a, perspective, va);
  Gather(b, perspective, vb);
  if (ctx.flatShading) {
    for (int k = kC0; k < kAttrCount; ++k) vb[k] = va[k];
  }
  for (int k = 0; k < kAttrCount; ++k) step[k] = (vb[k] - va[k]) / length;
  double texelsPerPixel = p.textured ? std::max(std::fabs(step[kS]) * p.texture.width,
                                                std::fabs(step[kT]) * p.texture.height)
                                     : 0.0;
  const SpanMode mode = ModeFor(p, perspective, !SameColour(a.color, b.color, b.color),
                                !SameColour(a.specular, b.specular, b.specular), texelsPerPixel);
  const SpanFunction span = ChooseSpanFunction(p, mode);
  const double slope = xMajor ? (static_cast<double>(b.y) - a.y) / length : (static_cast<double>(b.x) - a.x) / length;
  double value[kAttrCount];

  if (xMajor) {
    // Consecutive pixels on one row form one span.
    const int xStart = CeilClamped(a.x, ctx.clipLeft, ctx.clipRight);
    const int xEnd = CeilClamped(b.x, ctx.clipLeft, ctx.clipRight);
    int runStart = xStart;
    double runRow = 0;
    auto rowOf = [&](int x) { return std::floor(a.y + (x - a.x) * slope + 0.5); };
    auto flush = [&](int from, int to, double row) {
      if (from >= to || !(row >= ctx.clipTop && row < ctx.clipBottom)) return;
      for (int k = 0; k < kAttrCount; ++k) value[k] = va[k] + step[k] * (from - a.x);
      span(p, mode, static_cast<int>(row), from, to, MakeSpan(value, step));
    };
    for (int x = xStart; x < xEnd; ++x) {
      double row = rowOf(x);
      if (x == runStart) {
        runRow = row;
      } else if (row != runRow) {
        flush(runStart, x, runRow);
        runStart = x;
        runRow = row;
      }
    }
    flush(runStart, xEnd, runRow);
  } else {
    const int yStart = CeilClamped(a.y, ctx.clipTop, ctx.clipBottom);
    const int yEnd = CeilClamped(b.y, ctx.clipTop, ctx.clipBottom);
    for (int y = yStart; y < yEnd; ++y) {
      double fx = std::floor(a.x + (y - a.y) * slope + 0.5);
      if (!(fx >= ctx.clipLeft && fx < ctx.clipRight)) continue;
      for (int k = 0; k < kAttrCount; ++k) value[k] = va[k] + step[k] * (y - a.y);
      int x = static_cast<int>(fx);
      span(p, mode, y, x, x + 1, MakeSpan(value, step));
    }
  }
}

void RasterPoint(const RasterContext& ctx, const RasterVertex& a) {
  if (!Finite(a)) return;
  double fx = std::floor(a.x + 0.5), fy = std::floor(a.y + 0.5);
  if (!(fx >= ctx.clipLeft && fx < ctx.clipRight && fy >= ctx.clipTop && fy < ctx.clipBottom)) return;
  double value[kAttrCount], step[kAttrCount] = {};
  const bool perspective = false;
  Gather(a, perspective, value);
  const SpanMode mode = ModeFor(*ctx.pipeline, perspective, false, false, 0.0);
  ChooseSpanFunction(*ctx.pipeline, mode)(*ctx.pipeline, mode, static_cast<int>(fy), static_cast<int>(fx),
                                          static_cast<int>(fx) + 1, MakeSpan(value, step));
}

}  // namespace platform::soft
