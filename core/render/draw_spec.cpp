#include "core/render/draw_spec.h"

TDrawSpec::TDrawSpec(const TVec2& position, float alpha_, float scale, int flags_) : alpha(alpha_), flags(flags_) {
  if (scale != 1.0f) transform.Scale(scale);
  transform.Set(2, 0, position.x);
  transform.Set(2, 1, position.y);
  transform.Set(2, 2, 1.0f);
}

TDrawSpec TDrawSpec::Combine(const TDrawSpec& child, const TDrawSpec& parent) {
  TDrawSpec result = child;
  result.transform = child.transform * parent.transform;
  result.alpha = child.alpha * parent.alpha;
  result.flags = child.flags ^ (parent.flags & (kFlipHorizontal | kFlipVertical));
  if (child.blendMode == -1) result.blendMode = parent.blendMode;
  return result;
}
