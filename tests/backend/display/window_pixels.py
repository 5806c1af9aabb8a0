#!/usr/bin/env python3
"""Prints the colour of pixels of an X window: window_pixels.py <window id> x,y [x,y ...]

One line per pixel, "x,y r g b" in decimal."""
import sys

from Xlib import X, display


def main():
    window_id = int(sys.argv[1], 0)
    points = [tuple(int(v) for v in arg.split(",")) for arg in sys.argv[2:]]
    screen = display.Display()
    window = screen.create_resource_object("window", window_id)
    geometry = window.get_geometry()
    image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
    stride = len(data) // geometry.height
    bytes_per_pixel = stride // geometry.width
    for x, y in points:
        at = y * stride + x * bytes_per_pixel
        blue, green, red = data[at], data[at + 1], data[at + 2]
        print(f"{x},{y} {red} {green} {blue}")


if __name__ == "__main__":
    main()
