// TDrawSpec: the constructor's transform and how a child's spec combines with its parent's.
#include "core/render/draw_spec.h"

#include <gtest/gtest.h>

namespace {

TDrawSpec Spec(float x, float y, float alpha, float scale, int flags, int blendMode) {
  TDrawSpec spec(TVec2{x, y}, alpha, scale, flags);
  spec.blendMode = blendMode;
  return spec;
}

TEST(DrawSpecTest, ConstructorScalesThenPlaces) {
  const TDrawSpec spec(TVec2{200, 100}, 0.5f, 2.0f, TDrawSpec::kFlipVertical);
  const TVec2 p = spec.transform.Transform(TVec2{3, 4});
  EXPECT_FLOAT_EQ(206.0f, p.x);
  EXPECT_FLOAT_EQ(108.0f, p.y);
  EXPECT_FLOAT_EQ(0.5f, spec.alpha);
  EXPECT_EQ(TDrawSpec::kFlipVertical, spec.flags);
  EXPECT_EQ(-1, spec.blendMode);
  EXPECT_EQ(TRect(0, 0, 0, 0), spec.sourceRect);
}

TEST(DrawSpecTest, CombineTable) {
  constexpr int H = TDrawSpec::kFlipHorizontal, V = TDrawSpec::kFlipVertical;
  constexpr int S = TDrawSpec::kSourceRect, O = TDrawSpec::kOrigin;
  struct Case {
    const char* what;
    TDrawSpec child, parent;
    float alpha;
    int flags, blendMode;
  } const cases[] = {
      {"alphas multiply", Spec(0, 0, 0.5f, 1, 0, -1), Spec(0, 0, 0.5f, 1, 0, -1), 0.25f, 0, -1},
      {"a mirrored parent mirrors the child", Spec(0, 0, 1, 1, 0, -1), Spec(0, 0, 1, 1, H, -1), 1, H, -1},
      {"mirrored under mirrored is unmirrored", Spec(0, 0, 1, 1, H | V, -1), Spec(0, 0, 1, 1, H, -1), 1, V, -1},
      {"the parent's source and origin bits stay its own", Spec(0, 0, 1, 1, 0, -1), Spec(0, 0, 1, 1, S | O, -1), 1,
       0, -1},
      {"the child's source and origin bits stay", Spec(0, 0, 1, 1, S | O, -1), Spec(0, 0, 1, 1, H, -1), 1, S | O | H,
       -1},
      {"blend mode -1 takes the parent's", Spec(0, 0, 1, 1, 0, -1), Spec(0, 0, 1, 1, 0, 2), 1, 0, 2},
      {"an own blend mode is kept", Spec(0, 0, 1, 1, 0, 5), Spec(0, 0, 1, 1, 0, 2), 1, 0, 5},
  };
  for (const Case& c : cases) {
    const TDrawSpec combined = TDrawSpec::Combine(c.child, c.parent);
    EXPECT_FLOAT_EQ(c.alpha, combined.alpha) << c.what;
    EXPECT_EQ(c.flags, combined.flags) << c.what;
    EXPECT_EQ(c.blendMode, combined.blendMode) << c.what;
  }
}

TEST(DrawSpecTest, CombineAppliesTheChildTransformFirstAndKeepsItsOwnFields) {
  TDrawSpec child(TVec2{10, 0}, 1.0f, 1.0f, 0);
  child.origin = TVec2{3, 4};
  child.color = TColor(1, 0, 0, 1);
  child.sourceRect = TRect(1, 2, 3, 4);
  TDrawSpec parent(TVec2{100, 50}, 1.0f, 2.0f, 0);
  parent.origin = TVec2{7, 7};
  parent.color = TColor(0, 0, 1, 1);
  const TDrawSpec combined = TDrawSpec::Combine(child, parent);
  // (1, 1) moves by the child's (10, 0) first, then the parent scales by 2 and moves.
  const TVec2 p = combined.transform.Transform(TVec2{1, 1});
  EXPECT_FLOAT_EQ(122.0f, p.x);
  EXPECT_FLOAT_EQ(52.0f, p.y);
  EXPECT_FLOAT_EQ(3.0f, combined.origin.x);
  EXPECT_FLOAT_EQ(0.0f, combined.color.b);
  EXPECT_EQ(TRect(1, 2, 3, 4), combined.sourceRect);
}

}  // namespace
