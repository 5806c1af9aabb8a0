"""Presses a window's maximise button the way a window manager's title bar does: it asks the
manager, by the root window's message, to maximise the window both ways (or, with "off", to
restore it). Usage: maximise_window.py <window id> [on|off]"""
import sys

from Xlib import X, display, protocol

ADD, REMOVE = 1, 0


def main():
    dpy = display.Display()
    root = dpy.screen().root
    window = dpy.create_resource_object("window", int(sys.argv[1], 0))
    action = REMOVE if len(sys.argv) > 2 and sys.argv[2] == "off" else ADD
    state = dpy.intern_atom("_NET_WM_STATE")
    horizontal = dpy.intern_atom("_NET_WM_STATE_MAXIMIZED_HORZ")
    vertical = dpy.intern_atom("_NET_WM_STATE_MAXIMIZED_VERT")
    request = protocol.event.ClientMessage(
        window=window, client_type=state, data=(32, [action, horizontal, vertical, 1, 0]))
    root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    dpy.flush()


if __name__ == "__main__":
    main()
