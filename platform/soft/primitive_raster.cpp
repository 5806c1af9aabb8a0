#include "platform/soft/primitive_raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether two vertices have equal diffuse and specular colours (as floats compare).
bool SameColours(const RasterVertex& a, const RasterVertex& b) {
#if defined(__SSE2__)
  const __m128 colour = _mm_cmpeq_ps(_mm_loadu_ps(a.color), _mm_loadu_ps(b.color));
  const __m128 specular = _mm_cmpeq_ps(_mm_loadu_ps(a.specular), _mm_loadu_ps(b.specular));
  return _mm_movemask_ps(_mm_and_ps(colour, specular)) == 0xF;
#else
  return SameColour(a.color, b.color, b.color) && SameColour(a.specular, b.specular, b.specular);
#endif
}

// ceil(v) as an int, kept inside [lo, hi] (also for values far outside int's range).
[[gnu::always_inline]] inline int CeilClamped(double v, int lo, int hi) {
  if (!(v > lo)) return lo;  // also NaN
  if (v >= hi) return hi;
  // Inside (lo, hi) the value fits an int: truncation rounds toward zero, so one step up
  // where it dropped a positive fraction gives the ceiling (cheaper than std::ceil here).
  const int truncated = static_cast<int>(v);
  return truncated + (static_cast<double>(truncated) < v ? 1 : 0);
}

// An edge from `top` to `bottom`, always taken with its ends ordered by y, so that two
// triangles sharing an edge compute the same x on every row.
struct Edge {
  double x0 = 0, y0 = 0, slope = 0;
  Edge() = default;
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

SpanFunction ChooseSpan(const RasterContext& ctx, const SpanMode& mode) {
  return ctx.generalSpansOnly ? &GeneralSpan : ChooseSpanFunction(*ctx.pipeline, mode);
}

// What a triangle's pixels need: the attribute planes through its corners and the span
// function for its states. The planes of texture coordinates are made at once (the filter
// depends on them); the others when a span function needs them, as the bound spans do not.
struct PlaneSetup {
  double va[kAttrCount];  // values at the first corner
  double dx[kAttrCount];  // change per pixel to the right
  double dy[kAttrCount];  // change per pixel down
  double vb[kAttrCount], vc[kAttrCount];
  double e1x, e1y, e2x, e2y, area;
  double originX, originY;
  bool complete = false;
  SpanMode mode;
  SpanFunction span;

  // Plane of attribute k: value(x, y) = va + dx * (x - a.x) + dy * (y - a.y).
  void MakePlane(int k) {
    const double d1 = vb[k] - va[k], d2 = vc[k] - va[k];
    dx[k] = (d1 * e2y - d2 * e1y) / area;
    dy[k] = (d2 * e1x - d1 * e2x) / area;
  }
  void Complete() {
    if (complete) return;
    for (int k = 0; k < kAttrCount; ++k) {
      if (k != kS && k != kT) MakePlane(k);
    }
    complete = true;
  }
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
  double* vb = out->vb;
  double* vc = out->vc;
  Gather(a, perspective, va);
  Gather(b, perspective, vb);
  Gather(c, perspective, vc);
  if (ctx.flatShading) {  // the first vertex colours the whole triangle
    for (int k = kC0; k < kAttrCount; ++k) vb[k] = vc[k] = va[k];
  }
  out->e1x = static_cast<double>(b.x) - a.x, out->e1y = static_cast<double>(b.y) - a.y;
  out->e2x = static_cast<double>(c.x) - a.x, out->e2y = static_cast<double>(c.y) - a.y;
  out->area = area;
  out->MakePlane(kS);
  out->MakePlane(kT);
  out->complete = false;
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
  out->span = nullptr;  // chosen when a span needs it (bound spans rarely do)
  return true;
}

// Emits the span [xs, xe) of row y with the plane's values at its first pixel.
class SpanEmitter {
 public:
  SpanEmitter() = default;
  SpanEmitter(const RasterContext& ctx, PlaneSetup& plane) { Bind(ctx, plane); }
  void Bind(const RasterContext& ctx, PlaneSetup& plane) {
    plane.Complete();
    if (!plane.span) plane.span = ChooseSpan(ctx, plane.mode);
    plane_ = &plane;
    active_ = FindActive(plane.dx, plane.dy);
    span_ = MakeSpan(plane.va, plane.dx);
  }
  void Emit(const PixelPipeline& p, int y, int xs, int xe) {
    const PlaneSetup& plane = *plane_;
    float* slots[kAttrCount] = {&span_.z, &span_.w, &span_.s, &span_.t, &span_.color[0], &span_.color[1],
                                &span_.color[2], &span_.color[3], &span_.specular[0], &span_.specular[1],
                                &span_.specular[2], &span_.specular[3]};
    for (int i = 0; i < active_.count; ++i) {
      const int k = active_.index[i];
      *slots[k] = static_cast<float>(plane.va[k] + plane.dx[k] * (xs - plane.originX) +
                                     plane.dy[k] * (y - plane.originY));
    }
    plane.span(p, plane.mode, y, xs, xe, span_);
  }

 private:
  const PlaneSetup* plane_ = nullptr;
  ActiveAttributes active_;
  SpanAttributes span_;
};

// A run of bound-span pixels waiting to be drawn, so that the next span on the row can join
// it when it carries on where the run ends (the two triangles of a quad, for instance).
class PendingRun {
 public:
  void Add(const BoundSpans& spans, int y, const TexelRun& next) {
    if (spans_ && spans_->Continues(spans, run_, next)) {
      run_.x1 = next.x1;
      return;
    }
    Flush(y);
    spans_ = &spans;
    run_ = next;
  }
  void Flush(int y) {
    if (spans_) spans_->Draw(y, run_);
    spans_ = nullptr;
  }

 private:
  const BoundSpans* spans_ = nullptr;
  TexelRun run_;
};

// One triangle drawn a row at a time.
class TriangleRows {
 public:
  // False when the triangle draws nothing.
  bool Init(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    if (!SetUpPlanes(ctx, a, b, c, &plane_)) return false;
    ctx_ = &ctx;
    // Ordered by y. Which of two corners at the same height comes first changes nothing:
    // every row then meets the same two edges.
    const RasterVertex* v[3] = {&a, &b, &c};
    if (v[1]->y < v[0]->y) std::swap(v[0], v[1]);
    if (v[2]->y < v[1]->y) std::swap(v[1], v[2]);
    if (v[1]->y < v[0]->y) std::swap(v[0], v[1]);
    yStart_ = CeilClamped(v[0]->y, ctx.clipTop, ctx.clipBottom);
    yEnd_ = CeilClamped(v[2]->y, ctx.clipTop, ctx.clipBottom);
    midY_ = v[1]->y;
    longEdge_ = Edge(*v[0], *v[2]);
    upperEdge_ = Edge(*v[0], *v[1]);
    lowerEdge_ = Edge(*v[1], *v[2]);
    bound_ = !ctx.generalSpansOnly &&
             spans_.Bind(*ctx.pipeline, plane_.mode, a.color, static_cast<float>(plane_.dx[kS]),
                         static_cast<float>(plane_.dx[kT]));
    if (bound_) {
      // What the emitter would hand the fused span function, which reads no other steps
      // (the others are not worked out for bound triangles).
      double steps[kAttrCount] = {};
      steps[kS] = plane_.dx[kS];
      steps[kT] = plane_.dx[kT];
      flatSpan_ = MakeSpan(plane_.va, steps);
      sActive_ = plane_.dx[kS] != 0.0 || plane_.dy[kS] != 0.0;
      tActive_ = plane_.dx[kT] != 0.0 || plane_.dy[kT] != 0.0;
    } else {
      emitter_.Bind(ctx, plane_);
    }
    return yStart_ < yEnd_;
  }
  int FirstRow() const { return yStart_; }
  int EndRow() const { return yEnd_; }

  // Draws the triangle's span on row y, through `pending` when the spans are bound.
  void DrawRow(int y, PendingRun* pending) {
    const double fy = y;
    const double xLong = longEdge_.XAt(fy);
    const double xShort = fy < midY_ ? upperEdge_.XAt(fy) : lowerEdge_.XAt(fy);
    const int xs = CeilClamped(std::min(xLong, xShort), ctx_->clipLeft, ctx_->clipRight);
    const int xe = CeilClamped(std::max(xLong, xShort), ctx_->clipLeft, ctx_->clipRight);
    if (xs >= xe) return;
    const PixelPipeline& p = *ctx_->pipeline;
    if (!bound_) {
      pending->Flush(y);
      emitter_.Emit(p, y, xs, xe);
      return;
    }
    const float s = sActive_ ? ValueAt(kS, xs, y) : flatSpan_.s;
    const float t = tActive_ ? ValueAt(kT, xs, y) : flatSpan_.t;
    // Chunk by chunk, as the fused span function goes.
    for (int cx = xs; cx < xe; cx += kSpanChunk) {
      const int n = std::min(kSpanChunk, xe - cx);
      const float offset = static_cast<float>(cx - xs);
      TexelRun run;
      if (spans_.Locate(s, t, offset, cx, n, &run)) {
        pending->Add(spans_, y, run);
        continue;
      }
      pending->Flush(y);
      SpanAttributes chunk = flatSpan_;
      chunk.s = s + chunk.ds * offset;
      chunk.t = t + chunk.dt * offset;
      if (!plane_.span) plane_.span = ChooseSpan(*ctx_, plane_.mode);
      plane_.span(p, plane_.mode, y, cx, cx + n, chunk);
    }
  }

 private:
  float ValueAt(int k, int x, int y) const {
    return static_cast<float>(plane_.va[k] + plane_.dx[k] * (x - plane_.originX) + plane_.dy[k] * (y - plane_.originY));
  }

  const RasterContext* ctx_ = nullptr;
  PlaneSetup plane_;
  int yStart_ = 0, yEnd_ = 0;
  double midY_ = 0;
  Edge longEdge_, upperEdge_, lowerEdge_;
  bool bound_ = false;
  BoundSpans spans_;
  SpanAttributes flatSpan_;
  bool sActive_ = false, tActive_ = false;
  SpanEmitter emitter_;
};

// The two halves of an upright quad, a-b-c and b-d-c with a-b along the top and c-d along
// the bottom (as the 2-D particle renderer indexes them), drawn row by row with the work
// the two triangles share done once: one binding of the spans, the shared diagonal edge
// worked out once a row. Every value is computed with the same operations as TriangleRows,
// so each row leaves the same runs, joined or not, as the pair walk.
class QuadRows {
 public:
  // False when the quad is not of that shape or its halves would not bind alike; then
  // nothing was drawn and the caller walks the pair.
  bool Init(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
            const RasterVertex& d) {
    if (ctx.generalSpansOnly || !ctx.pipeline->textured) return false;
    if (!(a.y == b.y && c.y == d.y && a.x == c.x && b.x == d.x && a.y < c.y && a.x != b.x)) return false;
    if (!Finite(a) || !Finite(b) || !Finite(c) || !Finite(d)) return false;
    // Wider spans would be cut into chunks.
    if (!(std::fabs(static_cast<double>(b.x) - a.x) <= kSpanChunk - 2)) return false;
    if (a.rhw != b.rhw || a.rhw != c.rhw || a.rhw != d.rhw) return false;
    if (!SameColours(a, b) || !SameColours(a, c) || !SameColours(a, d)) return false;
    ctx_ = &ctx;
    if (!one_.Init(ctx, a, b, c) || !two_.Init(ctx, b, d, c)) return false;
    const PixelPipeline& p = *ctx.pipeline;
    if (one_.linear != two_.linear) return false;
    if (static_cast<float>(one_.dsX) != static_cast<float>(two_.dsX) ||
        static_cast<float>(one_.dtX) != static_cast<float>(two_.dtX)) {
      return false;
    }
    SpanMode mode;
    mode.linear = one_.linear;
    if (!spans_.Bind(p, mode, a.color, static_cast<float>(one_.dsX), static_cast<float>(one_.dtX))) return false;
    // The rows and edges TriangleRows finds for these corners: both halves span the rows
    // from the top edge to the bottom one; the first lies between the left side and the
    // diagonal b-c, the second between the diagonal and the right side.
    separable_ = one_.dsY == 0.0 && one_.dtX == 0.0 && two_.dsY == 0.0 && two_.dtX == 0.0 &&
                 one_.tActive == two_.tActive && one_.t0 == two_.t0 && one_.dtY == two_.dtY &&
                 one_.originY == two_.originY;
    yStart_ = CeilClamped(a.y, ctx.clipTop, ctx.clipBottom);
    yEnd_ = CeilClamped(c.y, ctx.clipTop, ctx.clipBottom);
    left_ = Edge(a, c);
    diagonal_ = Edge(b, c);
    right_ = Edge(b, d);
    return true;
  }

  // Draws every row; hands the rest to the pair walk when a row's texel coordinates would
  // not step in fixed point.
  void Draw(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterVertex& d) {
    const RasterContext& ctx = *ctx_;
    // The sides are upright: they meet every row at their corners' x. Rounding up keeps
    // order, so each end below is the one TriangleRows finds for its half.
    const int xLeft = CeilClamped(left_.XAt(yStart_), ctx.clipLeft, ctx.clipRight);
    const int xRight = CeilClamped(right_.XAt(yStart_), ctx.clipLeft, ctx.clipRight);
    for (int y = yStart_; y < yEnd_; ++y) {
      const int xDiagonal = CeilClamped(diagonal_.XAt(y), ctx.clipLeft, ctx.clipRight);
      const int xs1 = std::min(xLeft, xDiagonal), xe1 = std::max(xLeft, xDiagonal);
      const int xs2 = std::min(xDiagonal, xRight), xe2 = std::max(xDiagonal, xRight);
      const bool hasFirst = xs1 < xe1, hasSecond = xs2 < xe2;
      TexelRun first, second;
      const bool located = separable_ ? LocateSeparable(y, hasFirst, xs1, xe1, hasSecond, xs2, xe2, &first, &second)
                                      : (!hasFirst || one_.Locate(spans_, xs1, xe1, y, &first)) &&
                                            (!hasSecond || two_.Locate(spans_, xs2, xe2, y, &second));
      if (!located) {
        DrawRestAsPair(a, b, c, d, y);
        return;
      }
      if (hasFirst && hasSecond && spans_.Continues(spans_, first, second)) {
        first.x1 = second.x1;
        spans_.Draw(y, first);
        continue;
      }
      if (hasFirst) spans_.Draw(y, first);
      if (hasSecond) spans_.Draw(y, second);
    }
  }

 private:
  // What a half needs of its triangle's set-up: its texture coordinate planes, made with
  // SetUpPlanes' arithmetic, and the filter they choose.
  struct Half {
    double s0 = 0, t0 = 0, originX = 0, originY = 0;
    double dsX = 0, dsY = 0, dtX = 0, dtY = 0;
    bool sActive = false, tActive = false;
    bool linear = false;  // the filter the texel steps choose

    // False when the triangle has no area or is culled.
    bool Init(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
      const double area = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                          (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y);
      if (area == 0.0 || !std::isfinite(area)) return false;
      if (ctx.cullMode == kCullClockwise && area > 0) return false;
      if (ctx.cullMode == kCullCounterClockwise && area < 0) return false;
      const double e1x = static_cast<double>(b.x) - a.x, e1y = static_cast<double>(b.y) - a.y;
      const double e2x = static_cast<double>(c.x) - a.x, e2y = static_cast<double>(c.y) - a.y;
      auto plane = [&](double va, double vb, double vc, double* dx, double* dy) {
        const double d1 = vb - va, d2 = vc - va;
        *dx = (d1 * e2y - d2 * e1y) / area;
        *dy = (d2 * e1x - d1 * e2x) / area;
      };
      s0 = a.u, t0 = a.v;
      plane(a.u, b.u, c.u, &dsX, &dsY);
      plane(a.v, b.v, c.v, &dtX, &dtY);
      originX = a.x, originY = a.y;
      sActive = dsX != 0.0 || dsY != 0.0;
      tActive = dtX != 0.0 || dtY != 0.0;
      const TextureView& tv = ctx.pipeline->texture;
      const double texelsPerPixel = 1.0 * std::max({std::fabs(dsX) * tv.width, std::fabs(dsY) * tv.width,
                                                    std::fabs(dtX) * tv.height, std::fabs(dtY) * tv.height});
      linear = texelsPerPixel > 1.0001 ? ctx.pipeline->minLinear : ctx.pipeline->magLinear;
      return true;
    }
    // u of the run [xs, xe) when u does not change down the half, kept for the next row
    // with the same ends: the value TriangleRows works out up to the sign of a zero term,
    // which no fixed-point coordinate tells apart.
    bool LocateU(const BoundSpans& spans, int xs, int xe, int32_t* u0) {
      if (xs != cachedStart_ || xe != cachedEnd_) {
        const float s = sActive ? static_cast<float>(s0 + dsX * (xs - originX)) : static_cast<float>(s0);
        cachedStart_ = xs, cachedEnd_ = xe;
        cachedFits_ = spans.LocateU(s, 0.0f, xe - xs, &cachedU_);
      }
      *u0 = cachedU_;
      return cachedFits_;
    }
    // The run of pixels [xs, xe) on row y, as TriangleRows locates it.
    bool Locate(const BoundSpans& spans, int xs, int xe, int y, TexelRun* run) const {
      const float s = sActive ? static_cast<float>(s0 + dsX * (xs - originX) + dsY * (y - originY))
                              : static_cast<float>(s0);
      const float t = tActive ? static_cast<float>(t0 + dtX * (xs - originX) + dtY * (y - originY))
                              : static_cast<float>(t0);
      return spans.Locate(s, t, 0.0f, xs, xe - xs, run);
    }

   private:
    int cachedStart_ = INT_MIN, cachedEnd_ = INT_MIN;
    int32_t cachedU_ = 0;
    bool cachedFits_ = false;
  };

  // Both halves' runs on row y when the texture's u follows x only and its v follows y only,
  // the same v plane for both (the usual particle): v is worked out once a row, u once for
  // each pair of run ends.
  bool LocateSeparable(int y, bool hasFirst, int xs1, int xe1, bool hasSecond, int xs2, int xe2, TexelRun* first,
                       TexelRun* second) {
    const float t = one_.tActive ? static_cast<float>(one_.t0 + one_.dtY * (y - one_.originY))
                                 : static_cast<float>(one_.t0);
    int32_t v0 = 0;
    // With no change of v along the row, its first coordinate does not depend on the length.
    if (!spans_.LocateV(t, 0.0f, 1, &v0)) return false;
    const int32_t du = spans_.StepU(), dv = spans_.StepV();
    if (hasFirst) {
      *first = TexelRun{xs1, xe1, 0, du, v0, dv};
      if (!one_.LocateU(spans_, xs1, xe1, &first->u0)) return false;
    }
    if (hasSecond) {
      *second = TexelRun{xs2, xe2, 0, du, v0, dv};
      if (!two_.LocateU(spans_, xs2, xe2, &second->u0)) return false;
    }
    return true;
  }

  void DrawRestAsPair(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterVertex& d,
                      int fromRow);

  const RasterContext* ctx_ = nullptr;
  Half one_, two_;
  bool separable_ = false;
  BoundSpans spans_;
  int yStart_ = 0, yEnd_ = 0;
  Edge left_, diagonal_, right_;
};

void QuadRows::DrawRestAsPair(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const RasterVertex& d, int fromRow) {
  TriangleRows one, two;
  const bool drawsOne = one.Init(*ctx_, a, b, c);
  const bool drawsTwo = two.Init(*ctx_, b, d, c);
  PendingRun pending;
  for (int y = fromRow; y < yEnd_; ++y) {
    if (drawsOne && y >= one.FirstRow() && y < one.EndRow()) one.DrawRow(y, &pending);
    if (drawsTwo && y >= two.FirstRow() && y < two.EndRow()) two.DrawRow(y, &pending);
    pending.Flush(y);
  }
}

}  // namespace

SpriteRaster::SpriteRaster(const RasterContext& ctx)
    : ctx_(ctx), eligible_(!ctx.generalSpansOnly && ctx.pipeline->textured) {}

// The texture planes as QuadRows::Half makes them for the first half, with its terms in
// b - a = (width, 0) and c - a = (0, height): u follows x alone and v follows y alone.
bool SpriteRaster::Reshape(double width, double height, double du, double dv) {
  if (bound_ && width == shape_.width && height == shape_.height && du == shape_.du && dv == shape_.dv) return true;
  const double area = width * height - 0.0 * 0.0;
  shape_.width = width, shape_.height = height, shape_.du = du, shape_.dv = dv;
  shape_.dsX = (du * height - 0.0 * 0.0) / area;
  shape_.dtY = (dv * width - 0.0 * 0.0) / area;
  const PixelPipeline& p = *ctx_.pipeline;
  const double texelsPerPixel =
      std::max(std::fabs(shape_.dsX) * p.texture.width, std::fabs(shape_.dtY) * p.texture.height);
  shape_.linear = texelsPerPixel > 1.0001 ? p.minLinear : p.magLinear;
  // The binding depends on the step along the rows as a float, which sizes a hair apart
  // mostly share.
  const float step = static_cast<float>(shape_.dsX);
  if (bound_ && shape_.linear == boundLinear_) {
    // The same state and filter: only the step along the rows changes, which is all of the
    // binding's u axis (Bind's own arithmetic, with its bias).
    if (step != boundStep_) spans_.u_.Bind(step, static_cast<float>(p.texture.width), shape_.linear ? 0.5f : 0.0f);
    boundStep_ = step;
    // A step past 16.16 is refused before it reaches a run, as starts past it are; the
    // binding is then dropped, and the next sprite binds afresh.
    bound_ = spans_.u_.StepFits();
    return bound_;
  }
  SpanMode mode;
  mode.linear = shape_.linear;
  const float white[4] = {255, 255, 255, 255};  // the colour is set for each sprite
  bound_ = spans_.Bind(p, mode, white, step, 0.0f) && spans_.u_.StepFits();
  boundStep_ = step, boundLinear_ = shape_.linear;
  return bound_;
}

bool SpriteRaster::Draw(const ScreenSprite& s) {
  // Taller sprites go to the quad walk.
  constexpr int kMaxRows = 64;
  if (!eligible_) return false;
  if (!(s.top < s.bottom && s.left != s.right)) return false;
  if (!std::isfinite(s.left) || !std::isfinite(s.top) || !std::isfinite(s.right) || !std::isfinite(s.bottom) ||
      !std::isfinite(s.u0) || !std::isfinite(s.u1) || !std::isfinite(s.v0) || !std::isfinite(s.v1)) {
    return false;
  }
  const double width = static_cast<double>(s.right) - s.left, height = static_cast<double>(s.bottom) - s.top;
  if (!(std::fabs(width) <= kSpanChunk - 2)) return false;  // wider spans would be cut into chunks
  // y points down, so a positive area is a clockwise triangle on screen (height > 0).
  if (ctx_.cullMode == kCullClockwise && width > 0) return false;
  if (ctx_.cullMode == kCullCounterClockwise && width < 0) return false;
  const int yStart = CeilClamped(s.top, ctx_.clipTop, ctx_.clipBottom);
  const int yEnd = CeilClamped(s.bottom, ctx_.clipTop, ctx_.clipBottom);
  if (yEnd - yStart > kMaxRows) return false;
  if (!Reshape(width, height, static_cast<double>(s.u1) - s.u0, static_cast<double>(s.v1) - s.v0)) return false;

  // The pixels whose centres lie inside the rectangle, under the top-left rule on its four
  // sides: the same pixels as its two triangles cover together, without the diagonal.
  const int xs = CeilClamped(std::min(s.left, s.right), ctx_.clipLeft, ctx_.clipRight);
  const int xe = CeilClamped(std::max(s.left, s.right), ctx_.clipLeft, ctx_.clipRight);
  if (xs >= xe || yStart >= yEnd) return true;
  spans_.SetColour(s.colour);

  // u is affine in x over the whole rectangle: worked out once at the first column with
  // BoundSpans::Locate's arithmetic, then stepped by the binding's step. The triangle pair
  // starts its second half afresh at the diagonal, so a pixel right of it may read a
  // coordinate a few 1/65536ths of a texel away (a filter weight one 1/256th off at most).
  const BoundSpans::Axis& axisU = spans_.u_;
  const BoundSpans::Axis& axisV = spans_.v_;
  if (!std::isfinite(axisU.texelStep) || !std::isfinite(axisV.step)) return false;
  const float su = shape_.dsX != 0.0 ? static_cast<float>(s.u0 + shape_.dsX * (xs - static_cast<double>(s.left)))
                                     : s.u0;
  const float cu = su * axisU.size - axisU.bias;
  const float cuEnd = cu + axisU.texelStep * static_cast<float>(xe - xs - 1);
  if (!(std::fabs(cu) < kFixedTexelLimit && std::fabs(cuEnd) < kFixedTexelLimit)) return false;
  const int32_t u = static_cast<int32_t>(std::lrint(cu * 65536.0f));

  // v likewise: found at the first row as the triangles find it, then stepped a row at a
  // time in 32.32 fixed point, which keeps each row within a 1/65536th of a texel of the
  // value the triangles work out for it.
  auto rowV = [&](int y) {
    const float t = shape_.dtY != 0.0 ? static_cast<float>(s.v0 + shape_.dtY * (y - static_cast<double>(s.top))) : s.v0;
    return t * axisV.size - axisV.bias;
  };
  const float cvFirst = rowV(yStart), cvLast = rowV(yEnd - 1);
  if (!(std::fabs(cvFirst) < kFixedTexelLimit && std::fabs(cvLast) < kFixedTexelLimit)) return false;
  // With both ends inside the fixed-point range, so is every row and the step between two.
  constexpr double kFine = 4294967296.0;  // 2^32
  const double rowStep = yEnd - yStart > 1 ? shape_.dtY * axisV.size * kFine : 0.0;
  const uint64_t stepV = static_cast<uint64_t>(std::llrint(rowStep));
  // The first row's 16.16 value, with the 16 finer bits at their middle so that dropping
  // them rounds to nearest.
  uint64_t v = (static_cast<uint64_t>(static_cast<int64_t>(std::lrint(cvFirst * 65536.0f))) << 16) + 0x8000;
  RowRun runs[kMaxRows];
  int count = 0;
  for (int y = yStart; y < yEnd; ++y, v += stepV) {
    runs[count++] = RowRun{y, xs, xe, u, static_cast<int32_t>(static_cast<uint32_t>(v >> 16))};
  }
  spans_.DrawRuns(runs, count);
  return true;
}

void RasterTriangle(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  TriangleRows rows;
  if (!rows.Init(ctx, a, b, c)) return;
  PendingRun pending;
  for (int y = rows.FirstRow(); y < rows.EndRow(); ++y) {
    rows.DrawRow(y, &pending);
    pending.Flush(y);
  }
}

void RasterTrianglePair(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                        const RasterVertex& d, const RasterVertex& e, const RasterVertex& f) {
  TriangleRows one, two;
  const bool drawsOne = one.Init(ctx, a, b, c);
  const bool drawsTwo = two.Init(ctx, d, e, f);
  // Row by row, the first triangle's span before the second's: every pixel still sees the
  // two triangles in their order, and nothing else depends on the order of pixels.
  const int top = std::min(drawsOne ? one.FirstRow() : INT_MAX, drawsTwo ? two.FirstRow() : INT_MAX);
  const int end = std::max(drawsOne ? one.EndRow() : INT_MIN, drawsTwo ? two.EndRow() : INT_MIN);
  PendingRun pending;
  for (int y = top; y < end; ++y) {
    if (drawsOne && y >= one.FirstRow() && y < one.EndRow()) one.DrawRow(y, &pending);
    if (drawsTwo && y >= two.FirstRow() && y < two.EndRow()) two.DrawRow(y, &pending);
    pending.Flush(y);
  }
}

bool RasterQuad(const RasterContext& ctx, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                const RasterVertex& d) {
  QuadRows rows;
  if (!rows.Init(ctx, a, b, c, d)) return false;
  rows.Draw(a, b, c, d);
  return true;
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
  SpanEmitter emitter(ctx, plane);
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
  const SpanFunction span = ChooseSpan(ctx, mode);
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
  ChooseSpan(ctx, mode)(*ctx.pipeline, mode, static_cast<int>(fy), static_cast<int>(fx),
                                          static_cast<int>(fx) + 1, MakeSpan(value, step));
}

}  // namespace platform::soft
