#pragma once
// A window the player resized may reach past the desktop's work area: a window manager that
// keeps the picture's shape grows the side the player did not ask for (asked for 900 x 500,
// it gives 900 x 675), and the window's bottom ends off the screen or under a panel. The
// window is then made to fit from where it stands, shrinking the other side instead; only
// where even the smallest window would not fit there is it moved onto the work area.

#include "platform/api/window_system.h"

namespace platform {

// The frame a window manager puts around a window's inside, in pixels on each side.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// The inside's place and size that keep the window, frame and all, within `workArea`:
// `inside` itself when it fits. Otherwise as large as fits from its corner, no larger than it
// is and no smaller than the picture (`pictureWidth` x `pictureHeight`); a window of the
// picture's shape keeps that shape exactly (a shape-keeping manager takes its size as it is).
// A window that cannot fit from its corner at the picture's size is moved, as little as
// takes, and one larger than the work area is left at its corner.
Rect FitWindowInWorkArea(const Rect& inside, const FrameExtents& frame, const Rect& workArea, int pictureWidth,
                         int pictureHeight);

// A fit asked of the window manager, and the window's inside it was asked from.
struct FitAsked {
  Rect fitted;
  Rect from;
};

// Whether `fitted` is to be asked for the window whose inside is now `inside`: not when it is
// the fit last asked from this same inside (a manager that would not take it answers the same
// again); again when the window has changed meanwhile (the player still dragging its corner,
// during which the manager keeps the size the hand gives, then letting go).
bool AskForFit(const FitAsked* last, const Rect& inside, const Rect& fitted);

}  // namespace platform
