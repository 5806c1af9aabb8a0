"""The windows that show over a window: a panel or another program's window kept above it.

  windows_above.py <window id>

Prints one line per top-level window stacked above the given window's own top-level window
(the window manager's frame around it, or the window itself) that is viewable, draws, and
overlaps the window's inside: its id, its place and size, and the name of it or of the first
of its children that has one. Prints nothing when the window shows whole.
"""
import sys

from Xlib import X, display


def top_level(root, window):
    """The root's child that holds the window (the frame a window manager put around it)."""
    while True:
        parent = window.query_tree().parent
        if parent.id == root.id:
            return window
        window = parent


def name_of(window, depth=3):
    """The window's name, or the first name among its children, a few levels down."""
    name = window.get_wm_name()
    if name:
        return name
    if depth > 0:
        for child in window.query_tree().children:
            found = name_of(child, depth - 1)
            if found:
                return found
    return ""


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def main():
    dpy = display.Display()
    root = dpy.screen().root
    window = dpy.create_resource_object("window", int(sys.argv[1], 0))
    geometry = window.get_geometry()
    corner = window.translate_coords(root, 0, 0)
    inside = (-corner.x, -corner.y, geometry.width, geometry.height)
    stack = root.query_tree().children  # bottom to top
    own = top_level(root, window)
    above = stack[[w.id for w in stack].index(own.id) + 1:]
    for other in above:
        attributes = other.get_attributes()
        if attributes.map_state != X.IsViewable or attributes.win_class == X.InputOnly:
            continue
        place = other.get_geometry()
        rect = (place.x, place.y, place.width, place.height)
        if overlaps(inside, rect):
            print(f"{other.id:#x} {place.width}x{place.height} at ({place.x}, {place.y}) \"{name_of(other)}\"")
    return 0


if __name__ == "__main__":
    sys.exit(main())
