#pragma once
// A window placed by hand over the whole desktop is still a normal window to its window
// manager, and a manager that keeps its panels above normal windows (a taskbar) draws them
// over the picture. Such a manager is asked to give the window its full-screen state too,
// which puts the window above its panels. Without a window manager nobody answers, and the
// placement by hand alone covers the desktop. Only the X11 video driver can ask.

struct SDL_Window;

namespace platform {

// Asks the window manager to put the window into its full-screen state, or to take it out
// again. Nothing happens when no window manager says it knows that state.
void AskWindowManagerForFullScreen(SDL_Window* window, bool fullScreen);

}  // namespace platform
