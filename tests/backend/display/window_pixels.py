#!/usr/bin/env python3
"""Reads pixels of an X window.

  window_pixels.py <window id> x,y [x,y ...]
      One line per pixel, "x,y r g b" in decimal.
  window_pixels.py <window id> --box-off x,y <size> r,g,b <tolerance>
      The number of pixels in the size x size box whose top-left corner is x,y that differ
      from the colour r,g,b by more than the tolerance in any channel."""
import sys

from Xlib import X, display


def read_window(window_id):
    screen = display.Display()
    window = screen.create_resource_object("window", window_id)
    geometry = window.get_geometry()
    image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
    stride = len(data) // geometry.height
    bytes_per_pixel = stride // geometry.width

    def colour(x, y):
        at = y * stride + x * bytes_per_pixel
        blue, green, red = data[at], data[at + 1], data[at + 2]
        return red, green, blue

    return colour


def parse_point(text):
    return tuple(int(v) for v in text.split(","))


def main():
    colour = read_window(int(sys.argv[1], 0))
    if len(sys.argv) > 2 and sys.argv[2] == "--box-off":
        (x0, y0), size = parse_point(sys.argv[3]), int(sys.argv[4])
        background, tolerance = parse_point(sys.argv[5]), int(sys.argv[6])
        off = 0
        for y in range(y0, y0 + size):
            for x in range(x0, x0 + size):
                if any(abs(c - b) > tolerance for c, b in zip(colour(x, y), background)):
                    off += 1
        print(off)
        return
    for x, y in (parse_point(arg) for arg in sys.argv[2:]):
        print("%d,%d %d %d %d" % ((x, y) + colour(x, y)))


if __name__ == "__main__":
    main()
