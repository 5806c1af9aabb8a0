#pragma once
// A window of a fixed size asks its window manager for a frame without a maximise button or
// function and without sizing handles. SDL asks for every part of a frame, and a manager that
// goes by that draws a maximise button that does nothing. Only the X11 video driver has such
// wishes; elsewhere this does nothing.
//
// A manager may take the function away and still draw the button: openbox lays out its title
// bar buttons by its own settings, whatever a window asks, and shows the ones the window rules
// out disabled (its default theme draws a disabled button like any other). No wish of a normal
// window removes it there; what the manager allows is what counts (_NET_WM_ALLOWED_ACTIONS).

struct SDL_Window;

namespace platform {

// Call after SDL framed the window (creating it or SDL_SetWindowBordered), which replaces the
// wishes. A frameless window keeps none.
void AskForFixedSizeFrame(SDL_Window* window);

}  // namespace platform
