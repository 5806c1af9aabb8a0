#include "platform/sdl/window_fit.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace platform;

// A window manager's frame as openbox draws it: a title bar above, thin sides.
constexpr FrameExtents kFrame{1, 1, 21, 4};
constexpr Rect kScreen{0, 0, 1024, 768};
constexpr Rect kAboveTaskbar{0, 0, 1024, 742};

TEST(WindowFitTest, AWindowPastTheWorkAreaShrinksFromItsCornerOrMovesOnlyWhereItMust) {
  struct Case {
    const char* what;
    Rect inside;
    Rect workArea;
    Rect fitted;
  };
  const Case cases[] = {
      {"whole on the screen: as it is", {112, 92, 912, 692}, kScreen, {112, 92, 912, 692}},
      {"asked 900 x 500, the manager kept the shape by growing the height past the screen's bottom: the width "
       "shrinks instead, the shape exact",
       {112, 92, 1012, 767}, kScreen, {112, 92, 1008, 764}},
      {"past the right edge: both sides shrink, in shape", {100, 50, 1060, 770}, kScreen, {100, 50, 1020, 740}},
      {"a manager that keeps no shape, across the taskbar: the height alone shrinks", {40, 71, 940, 771},
       kAboveTaskbar, {40, 71, 940, 738}},
      {"too low for even the picture's size: moved up, its size kept", {112, 200, 1012, 875}, kScreen,
       {112, 89, 1012, 764}},
      {"its frame off the top-left corner: moved onto the work area", {-50, 10, 750, 610}, kScreen,
       {1, 21, 801, 621}},
      {"a work area smaller than the picture: at the work area's corner, the picture's size",
       {60, 80, 860, 680}, {0, 0, 700, 500}, {1, 21, 801, 621}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rect fitted = FitWindowInWorkArea(c.inside, kFrame, c.workArea, 800, 600);
    EXPECT_EQ(fitted.left, c.fitted.left);
    EXPECT_EQ(fitted.top, c.fitted.top);
    EXPECT_EQ(fitted.right, c.fitted.right);
    EXPECT_EQ(fitted.bottom, c.fitted.bottom);
  }
}

}  // namespace

// A fit the window manager did not take is not asked again from the same window (it would
// answer the same, on and on); a window that has changed since is asked again, even for the
// same fit: while the player drags a corner the manager keeps the size the hand gives, and the
// window is only fitted once the hand lets go.
TEST(WindowFitTest, AFitIsAskedAgainOnlyOfAWindowThatChangedSince) {
  const Rect pastBottom{112, 124, 990, 782};  // grown past the screen by the player's drag
  const Rect fitted = FitWindowInWorkArea(pastBottom, kFrame, kScreen, 800, 600);
  ASSERT_NE(fitted, pastBottom);
  const Rect draggedOn{112, 124, 994, 785};
  struct Case {
    const char* what;
    std::optional<FitAsked> last;
    Rect inside;
    bool asks;
  };
  const Case cases[] = {
      {"never asked", std::nullopt, pastBottom, true},
      {"asked and refused: the window as it was", FitAsked{fitted, pastBottom}, pastBottom, false},
      {"asked during the drag, the hand let go a little further: the same fit asked again",
       FitAsked{FitWindowInWorkArea(draggedOn, kFrame, kScreen, 800, 600), draggedOn}, pastBottom, true},
      {"asked another fit before", FitAsked{{0, 0, 800, 600}, pastBottom}, pastBottom, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AskForFit(c.last ? &*c.last : nullptr, c.inside, FitWindowInWorkArea(c.inside, kFrame, kScreen, 800, 600)),
              c.asks)
        << c.what;
}
