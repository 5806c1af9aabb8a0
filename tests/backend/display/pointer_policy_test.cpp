// The software pointer's rules: which picture is drawn at what size, and when a draw may
// go straight onto the screen.
#include "backend/display/pointer_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Shape(const TPointerPolicy& policy) {
  return std::to_string(policy.Width()) + "x" + std::to_string(policy.Height()) + "@" +
         std::to_string(policy.OffsetX()) + "," + std::to_string(policy.OffsetY()) +
         (policy.IsAlphaActive() ? " alpha" : "");
}

TEST(PointerPolicy, ThePictureSetLastDecidesUnlessOnlyAnAlphaPictureExists) {
  TPointerPolicy policy;
  policy.SetAlphaImage(32, 32, 1, 1);
  EXPECT_EQ("0x0@0,0 alpha", Shape(policy));  // an alpha picture alone draws nothing
  policy.SetColorKeyedImage(16, 24, 6, 3);
  EXPECT_EQ("0x0@0,0 alpha", Shape(policy));  // the alpha picture stays the chosen one
  policy.SetAlphaImage(32, 30, 2, 5);
  EXPECT_EQ("32x30@-2,-5 alpha", Shape(policy));
  policy.SetAlphaImage(0, 0, 0, 0);
  EXPECT_EQ("0x0@-2,-5", Shape(policy));  // back to colour-keyed, drawn once it is set again
  policy.SetColorKeyedImage(16, 24, 15, 1);
  EXPECT_EQ("16x24@-15,-1", Shape(policy));
}

TEST(PointerPolicy, DrawsOntoTheScreenOnlyWhenAllowed) {
  TPointerPolicy policy;
  policy.SetColorKeyedImage(16, 24, 6, 3);
  TPointerDrawQuery base;
  base.periodic = true;
  base.positionKnown = true;
  base.now = 1000;
  base.lastDrawTime = 984;
  base.x = 100;
  base.y = 100;
  base.windowX = 50;
  base.windowY = 40;
  base.desktopWidth = 1024;
  base.desktopHeight = 768;
  struct Case {
    const char* name;
    void (*change)(TPointerDrawQuery&);
    TPointerDecision decision;
  } const cases[] = {
      {"periodic after 16 ms", [](TPointerDrawQuery&) {}, TPointerDecision::kDraw},
      {"periodic within 16 ms", [](TPointerDrawQuery& q) { q.lastDrawTime = 985; }, TPointerDecision::kSkip},
      {"no position yet", [](TPointerDrawQuery& q) { q.positionKnown = false; }, TPointerDecision::kSkip},
      {"passed position windowed", [](TPointerDrawQuery& q) { q.periodic = false; }, TPointerDecision::kSkip},
      {"passed position full screen",
       [](TPointerDrawQuery& q) { q.periodic = false, q.fullScreen = true, q.lastDrawTime = 999; },
       TPointerDecision::kDraw},
      {"passed position hosted",
       [](TPointerDrawQuery& q) { q.periodic = false, q.fullScreen = true, q.hostedPage = true; },
       TPointerDecision::kSkip},
      // The box is tested without the hot spot: (x + window, size) against the desktop.
      {"right edge inside", [](TPointerDrawQuery& q) { q.x = 1024 - 50 - 16; }, TPointerDecision::kDraw},
      {"right edge outside", [](TPointerDrawQuery& q) { q.x = 1024 - 50 - 15; }, TPointerDecision::kRedraw},
      {"bottom outside", [](TPointerDrawQuery& q) { q.y = 768 - 40 - 23; }, TPointerDecision::kRedraw},
      {"left of the desktop", [](TPointerDrawQuery& q) { q.x = -51; }, TPointerDecision::kRedraw},
      {"no surfaces", [](TPointerDrawQuery& q) { q.available = false; }, TPointerDecision::kRedraw},
  };
  for (const Case& c : cases) {
    TPointerDrawQuery query = base;
    c.change(query);
    EXPECT_EQ(c.decision, policy.ShouldDrawOnScreen(query)) << c.name;
  }
}

}  // namespace
