#pragma once
// TDrawSpec: the draw parameters handed down sprite, window and text drawing and on to a
// texture's Draw: where and how large (a 2-D transform), which part of the picture, its
// colour and alpha, mirroring and the blend mode. A plain record, copied by value.

#include "core/app/color.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/vector.h"

struct TDrawSpec {
  // Flag bits.
  static constexpr int kFlipHorizontal = 0x1;  // mirror left-right
  static constexpr int kFlipVertical = 0x2;    // mirror top-bottom
  static constexpr int kSourceRect = 0x4;      // sourceRect is given
  static constexpr int kOrigin = 0x8;          // origin is given

  // Identity transform, origin (0, 0), white, alpha 1, no source rectangle, blend mode -1.
  TDrawSpec() = default;
  // The transform scaled uniformly by `scale` (when not 1) and moved to `position`.
  TDrawSpec(const TVec2& position, float alpha, float scale, int flags);

  // The draw spec a child draws with under `parent`: the child's transform followed by the
  // parent's, alphas multiplied, the parent's mirror bits toggling the child's and the
  // parent's blend mode where the child has none. Origin, colour and source rectangle stay
  // the child's own.
  static TDrawSpec Combine(const TDrawSpec& child, const TDrawSpec& parent);

  // Row vectors: (x, y) maps to (x*m00 + y*m10 + m20, x*m01 + y*m11 + m21).
  TMat3 transform;
  // With kOrigin, the picture's point placed at the transform's origin.
  TVec2 origin{0, 0};
  TColor color{1, 1, 1, 1};
  float alpha = 1.0f;
  // With kSourceRect, the part of the picture drawn, in its pixels.
  TRect sourceRect{0, 0, 0, 0};
  int flags = 0;
  // -1: leave the renderer's blend mode as it is.
  int blendMode = -1;
};
