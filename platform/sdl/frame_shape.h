#pragma once
// A window the player may resize or maximise (every window manager offers a maximise button,
// and some draw one whatever the window asks) asks its window manager to keep the shape of
// the picture it shows: dragged at a border it grows and shrinks with the picture, without
// bars. A manager that ignores the wish (or a maximise that fills the screen) gives it
// another shape; the picture is then shown whole between black bars. Only the X11 video
// driver has such wishes; elsewhere this does nothing.

struct SDL_Window;

namespace platform {

// The shape asked for is width : height (the picture's). Call once SDL made the window. A
// size of 0 takes the wish back: a window covering a screen of another shape (full screen by
// hand) would otherwise be cut to the picture's shape by the manager.
void AskToKeepFrameShape(SDL_Window* window, int width, int height);

}  // namespace platform
