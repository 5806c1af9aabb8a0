#include "core/ui/window_layout.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace {

constexpr int kNoAlign = -1;

struct LayoutCase {
  const char* name;
  TLayoutCodes codes;
  bool hasParent;
  int parentWidth, parentHeight;
  TLayoutPlacement expected;
};

TEST(WindowLayoutTest, CodesResolveAgainstTheParent) {
  const LayoutCase cases[] = {
      {"absolute", {10, 20, 30, 40, kNoAlign}, true, 800, 600, {true, 10, 20, 30, 40}},
      {"centred", {80000, 0, 100, 10, kNoAlign}, true, 800, 600, {true, 350, 0, 100, 10}},
      {"centred plus d", {80010, 80000, 100, 100, kNoAlign}, true, 800, 600, {true, 360, 250, 100, 100}},
      {"centred minus d", {79990, 0, 100, 10, kNoAlign}, true, 800, 600, {true, 340, 0, 100, 10}},
      {"far edge offset hangs over", {159990, 0, 100, 10, kNoAlign}, true, 800, 600, {true, 790, 0, 100, 10}},
      {"far edge with right align", {159990, 0, 100, 10, kAlignRight}, true, 800, 600, {true, 690, 0, 100, 10}},
      {"far edge itself", {160000, 160000, 10, 10, kAlignRight | kAlignBottom}, true, 800, 600,
       {true, 790, 590, 10, 10}},
      {"negative counts back", {-10, -20, 5, 5, kNoAlign}, true, 800, 600, {true, 790, 580, 5, 5}},
      {"negative with align given stays", {-10, 0, 5, 5, 0}, true, 800, 600, {true, -10, 0, 5, 5}},
      {"stretched to the edge", {0, 0, 160000, 10, kNoAlign}, true, 800, 600, {true, 0, 0, 800, 10}},
      {"stretched short of the edge", {0, 0, 159980, 10, kNoAlign}, true, 800, 600, {true, 0, 0, 780, 10}},
      {"stretched from an offset", {100, 0, 160000, 10, kNoAlign}, true, 800, 600, {true, 100, 0, 700, 10}},
      {"negative size extends back", {300, 0, -100, 10, kNoAlign}, true, 800, 600, {true, 200, 0, 100, 10}},
      {"centred and stretched", {80000, 0, 160000, 10, kNoAlign}, true, 800, 600, {true, 0, 0, 800, 10}},
      {"centred plus d and stretched", {80010, 0, 160000, 10, kNoAlign}, true, 800, 600, {true, 20, 0, 780, 10}},
      {"centred minus d and stretched", {79990, 0, 160000, 10, kNoAlign}, true, 800, 600, {true, 0, 0, 780, 10}},
      {"centre bit", {400, 300, 100, 50, kAlignCentreX | kAlignCentreY}, true, 800, 600, {true, 350, 275, 100, 50}},
      {"align ignored at 40000 exactly", {40000, 0, 100, 10, kAlignRight}, true, 800, 600,
       {true, 40000, 0, 100, 10}},
      {"centre bit with size 0 leaves the position", {400, 0, 0, 10, kAlignCentreX}, true, 800, 600,
       {true, 400, 0, 0, 10}},
      {"halving truncates toward zero", {80000, 0, 101, 10, kNoAlign}, true, 801, 600, {true, 350, 0, 101, 10}},
      {"no parent: only the align bits", {400, 10, 100, 10, kAlignCentreX}, false, 0, 0, {true, 350, 10, 100, 10}},
      {"no parent: relative codes stay", {80000, 0, 100, 10, kNoAlign}, false, 0, 0, {true, 80000, 0, 100, 10}},
      {"relative code waits for a parent width", {80000, 0, 100, 10, kNoAlign}, true, 0, 600, {false}},
      {"relative size waits for a parent height", {0, 0, 10, 160000, kNoAlign}, true, 800, 0, {false}},
      {"relative position with size 0 waits", {80000, 0, 0, 10, kNoAlign}, true, 800, 600, {false}},
      {"far edge and stretched", {159990, 0, 159990, 10, kNoAlign}, true, 800, 600, {true, 790, 0, 0, 10}},
      {"huge codes do not overflow", {2147483647, 0, 2147483647, 10, kNoAlign}, true, 800, 600,
       {true, 2147324447, 0, 0, 10}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TLayoutPlacement got = ResolveLayout(c.codes, c.hasParent, c.parentWidth, c.parentHeight);
    EXPECT_EQ(got.placed, c.expected.placed);
    if (!c.expected.placed) continue;
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
  }
}

TEST(WindowLayoutTest, ASizeCodeBelowMinus80000IsLoggedAndGivesNoExtent) {
  test_support::LogCapture log;
  const TLayoutPlacement got = ResolveLayout({100, 0, -90000, 10, kNoAlign}, true, 800, 600);
  EXPECT_TRUE(got.placed);
  EXPECT_EQ(got.left, 100);
  EXPECT_EQ(got.width, 0);
  EXPECT_TRUE(log.Contains("size code -90000 is out of range")) << log.Text();
}

}  // namespace
