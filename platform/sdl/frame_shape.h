#pragma once
// A window the player may resize or maximise (every window manager offers a maximise button,
// and some draw one whatever the window asks) asks its window manager to keep the shape of
// the picture it shows: dragged at a border it grows with the picture, without bars, and
// shrinks no smaller than the picture (a smaller window would lose the part of the picture
// that lies past the screen's edge, as the window's part of the screen is what it shows).
// A manager that ignores the shape (or a maximise that fills the screen) gives it another
// shape; the picture is then shown whole between black bars. The shape is a wish only the
// X11 video driver has; the smallest size holds everywhere.

struct SDL_Window;

namespace platform {

// The shape asked for is width : height (the picture's), and the smallest size the picture's.
// Call once SDL made the window. A size of 0 takes both back: a window covering a screen of
// another shape or a smaller one (full screen by hand) would otherwise be cut or stretched to
// the picture's.
void AskToKeepFrameShape(SDL_Window* window, int width, int height);

}  // namespace platform
