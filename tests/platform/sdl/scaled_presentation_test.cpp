#include "platform/sdl/scaled_presentation.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(ScaledPresentationTest, PlacesTheFrameAsLargeAsFitsCentredWithItsShapeKept) {
  struct Case {
    const char* what;
    int frameWidth, frameHeight, windowWidth, windowHeight;
    Rect placed;
  };
  const Case cases[] = {
      {"same size", 800, 600, 800, 600, {0, 0, 800, 600}},
      {"same shape, larger", 800, 600, 1024, 768, {0, 0, 1024, 768}},
      {"same shape, smaller", 800, 600, 480, 360, {0, 0, 480, 360}},
      {"wider window: bars left and right", 800, 600, 1920, 1080, {240, 0, 1680, 1080}},
      {"taller window: bars above and below", 800, 600, 800, 800, {0, 100, 800, 700}},
      {"odd remainder rounds the size", 640, 480, 1000, 1000, {0, 125, 1000, 875}},
      {"no frame fills the window", 0, 0, 300, 200, {0, 0, 300, 200}},
      {"no window places nothing", 800, 600, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ScaledPresentation presentation(c.frameWidth, c.frameHeight, c.windowWidth, c.windowHeight);
    EXPECT_EQ(presentation.Placed(), c.placed) << c.what;
  }
}

TEST(ScaledPresentationTest, MapsWindowPixelsBackToTheFramePixelDrawnThere) {
  struct Case {
    const char* what;
    int frameWidth, frameHeight, windowWidth, windowHeight;
    Point window;
    Point frame;
  };
  const Case cases[] = {
      {"unscaled: unchanged", 800, 600, 800, 600, {123, 456}, {123, 456}},
      {"unscaled: outside stays outside (captured drags)", 800, 600, 800, 600, {-5, 610}, {-5, 610}},
      {"larger: corner", 800, 600, 1024, 768, {0, 0}, {0, 0}},
      {"larger: centre", 800, 600, 1024, 768, {512, 384}, {400, 300}},
      {"larger: last pixel", 800, 600, 1024, 768, {1023, 767}, {799, 599}},
      {"larger: five eighths across", 800, 600, 1024, 768, {640, 480}, {500, 375}},
      {"smaller: the reported case", 800, 600, 480, 360, {240, 180}, {400, 300}},
      {"smaller: last pixel", 800, 600, 480, 360, {479, 359}, {799, 599}},
      {"letterboxed: left edge of the picture", 800, 600, 1920, 1080, {240, 540}, {0, 300}},
      {"letterboxed: centre", 800, 600, 1920, 1080, {960, 540}, {400, 300}},
      {"letterboxed: on the left bar, to the edge", 800, 600, 1920, 1080, {10, 540}, {0, 300}},
      {"letterboxed: on the right bar, to the edge", 800, 600, 1920, 1080, {1900, 0}, {799, 0}},
      {"letterboxed: outside the window, to the edge", 800, 600, 1920, 1080, {-50, 2000}, {0, 599}},
      {"bars above and below", 800, 600, 800, 800, {400, 100}, {400, 0}},
      {"bars above and below: on the lower bar", 800, 600, 800, 800, {400, 750}, {400, 599}},
  };
  for (const Case& c : cases) {
    const ScaledPresentation presentation(c.frameWidth, c.frameHeight, c.windowWidth, c.windowHeight);
    EXPECT_EQ(presentation.WindowToFrame(c.window), c.frame)
        << c.what << ": got " << presentation.WindowToFrame(c.window).x << "," << presentation.WindowToFrame(c.window).y;
  }
}

// Every frame pixel is reachable by some window pixel when the frame is enlarged, and the
// mapping never goes backwards: a pointer sweeping right never jumps left.
TEST(ScaledPresentationTest, EnlargedMappingReachesEveryFramePixelInOrder) {
  const ScaledPresentation presentation(800, 600, 1024, 768);
  int previous = -1;
  for (int x = 0; x < 1024; ++x) {
    const int frameX = presentation.WindowToFrame(Point{x, 0}).x;
    ASSERT_GE(frameX, previous);
    ASSERT_LE(frameX, previous + 1) << "frame column skipped at window column " << x;
    previous = frameX;
  }
  EXPECT_EQ(previous, 799);
}

}  // namespace
