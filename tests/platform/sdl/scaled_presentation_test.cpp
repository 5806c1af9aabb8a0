#include "platform/sdl/scaled_presentation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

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
      {"a window made wider by its manager", 800, 600, 1000, 600, {100, 0, 900, 600}},
      {"a square window made by its manager", 800, 600, 700, 700, {0, 87, 700, 612}},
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

TEST(ScaledPresentationTest, PlacesPartsOfTheFrameWhereTheWholeFramePutsThem) {
  struct Case {
    const char* what;
    int windowWidth, windowHeight;
    Rect frameArea;
    Rect window;
  };
  const Case cases[] = {
      {"unscaled: unchanged", 800, 600, {10, 20, 110, 220}, {10, 20, 110, 220}},
      {"the whole frame: its placement", 1000, 600, {0, 0, 800, 600}, {100, 0, 900, 600}},
      {"a window partly off the screen keeps its visible part in place", 1000, 600, {0, 0, 400, 600},
       {100, 0, 500, 600}},
      {"enlarged", 1024, 768, {400, 300, 800, 600}, {512, 384, 1024, 768}},
      {"shrunk with bars above and below", 700, 700, {0, 0, 800, 300}, {0, 87, 700, 349}},
  };
  for (const Case& c : cases) {
    const ScaledPresentation presentation(800, 600, c.windowWidth, c.windowHeight);
    EXPECT_EQ(presentation.FrameToWindow(c.frameArea), c.window) << c.what;
  }
}

// What is drawn and what is clicked go through one placement: the middle of the window
// pixels that show a frame pixel maps back to that frame pixel, for every window shape (a
// shrunk frame shows some pixels only blended with a neighbour: those may go to it).
TEST(ScaledPresentationTest, AClickOnAFramePixelLandsOnThatPixel) {
  const std::pair<int, int> windows[] = {{1000, 600}, {700, 700}, {1024, 768}, {480, 360}, {1920, 1080}, {801, 599}};
  for (const auto& [width, height] : windows) {
    const ScaledPresentation presentation(800, 600, width, height);
    const int slack = presentation.Placed().Width() < 800 ? 1 : 0;
    for (int frame = 0; frame < 600; frame += 7) {
      const Rect drawn = presentation.FrameToWindow(Rect{frame, frame, frame + 1, frame + 1});
      const Point middle{(drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2};
      const Point back = presentation.WindowToFrame(middle);
      ASSERT_LE(std::abs(back.x - frame), slack) << width << "x" << height << " at " << frame;
      ASSERT_LE(std::abs(back.y - frame), slack) << width << "x" << height << " at " << frame;
    }
  }
}

}  // namespace
