"""Where a window shows on the screen and what its window manager offers for it.

  window_place.py <window id>

Prints shell assignments: X, Y, WIDTH, HEIGHT (the window's inside, in screen pixels),
FRAME_LEFT, FRAME_RIGHT, FRAME_TOP, FRAME_BOTTOM (the frame the window manager put around
it, 0 without one), SCREEN_WIDTH, SCREEN_HEIGHT, ROOT (the screen's window id) and
MAXIMISE: "offered" when the window manager allows maximising the window or the window
asks for a maximise button or function, else "none".
"""
import sys

from Xlib import X, display

# The window's own wishes for its frame: flags, functions, decorations (and two more).
MOTIF_FUNCTIONS, MOTIF_DECORATIONS = 1, 2
MOTIF_ALL, MOTIF_FUNCTION_MAXIMISE, MOTIF_DECORATION_MAXIMISE = 1, 0x10, 0x40


def cardinals(dpy, window, name):
    atom = dpy.intern_atom(name)
    reply = window.get_full_property(atom, X.AnyPropertyType)
    return list(reply.value) if reply else []


def asks_for_maximise(motif):
    """Whether the window's own wishes leave a maximise function or button in."""
    if len(motif) < 3:
        return True  # no wishes: every function and every button
    flags, functions, decorations = motif[:3]

    def has(field, bit):  # with the bit "all" set, the bits listed are the ones taken away
        return bool(field & MOTIF_ALL) != bool(field & bit)
    wants_function = has(functions, MOTIF_FUNCTION_MAXIMISE) if flags & MOTIF_FUNCTIONS else True
    wants_button = has(decorations, MOTIF_DECORATION_MAXIMISE) if flags & MOTIF_DECORATIONS else True
    return wants_function or wants_button


def offers_maximise(dpy, window):
    allowed = set(cardinals(dpy, window, "_NET_WM_ALLOWED_ACTIONS"))
    maximise = {dpy.intern_atom(a) for a in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT")}
    return bool(allowed & maximise) or asks_for_maximise(cardinals(dpy, window, "_MOTIF_WM_HINTS"))


def main():
    dpy = display.Display()
    root = dpy.screen().root
    window = dpy.create_resource_object("window", int(sys.argv[1], 0))
    geometry = window.get_geometry()
    corner = window.translate_coords(root, 0, 0)
    extents = cardinals(dpy, window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
    screen = root.get_geometry()
    print(f"X={-corner.x}\nY={-corner.y}\nWIDTH={geometry.width}\nHEIGHT={geometry.height}")
    print(f"FRAME_LEFT={extents[0]}\nFRAME_RIGHT={extents[1]}\nFRAME_TOP={extents[2]}\nFRAME_BOTTOM={extents[3]}")
    print(f"SCREEN_WIDTH={screen.width}\nSCREEN_HEIGHT={screen.height}\nROOT={root.id}")
    print(f"MAXIMISE={'offered' if offers_maximise(dpy, window) else 'none'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
