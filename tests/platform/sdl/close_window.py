"""Presses a window's close button the way a window manager does: it sends the window the
protocol message that asks it to close itself. Usage: close_window.py <window id>"""
import sys

from Xlib import X, display, protocol


def main():
    dpy = display.Display()
    window = dpy.create_resource_object("window", int(sys.argv[1], 0))
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    delete = dpy.intern_atom("WM_DELETE_WINDOW")
    request = protocol.event.ClientMessage(
        window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(request, event_mask=X.NoEventMask)
    dpy.flush()


if __name__ == "__main__":
    main()
