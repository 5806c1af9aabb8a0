#pragma once
// The four vertices of a textured, coloured quad, for a triangle fan of kind-2 vertices.

#include "core/app/color.h"
#include "core/render/vertex_set.h"
#include "core/base/vector.h"

struct TDrawSpec;

// Each corner is replaced by the draw spec's transform applied to it (the caller's array
// changes), then moved by `offset`, at z = 0.1. Corner i takes u, v from uv[a].x, uv[b].y
// with (a, b) = (0, 0), (1, 0), (1, 1), (0, 1). Diffuse: the colour's red, green and blue
// times 255 (truncated) with alpha x 255 clamped to 0..255; specular opaque black.
void BuildQuadVertices(const TVec2& offset, TLVertex out[4], TVec2 corners[4], const TVec2 uv[2],
                       const TDrawSpec& spec, float alpha, const TColor& color);
