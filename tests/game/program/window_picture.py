"""A window's picture on the X server, and a loose comparison of pictures.

  window_picture.py grab <window id> <file.png> [columns rows [x y width height]]
      Saves the window's picture, shrunk to columns x rows cells (default 80 x 60): each
      cell is the mean colour of its part of the frame (or of the rectangle given, in frame
      pixels).
  window_picture.py wait <window id> <reference.png> <seconds> [tolerance [x y width height]]
      Grabs the window (or the rectangle) until its shrunk picture matches the reference
      (exit 0), or prints the largest cell difference and exits 1 when the time is up.
  window_picture.py cut <window id> <x> <y> <w> <h> <file.png>
      Saves a part of the game's 800 x 600 frame (frame pixels) as it shows in the window,
      one cell per frame pixel.
  window_picture.py same <a.png> <b.png>
      Exit 0 when two cut pictures agree pixel for pixel (up to small colour noise).
  window_picture.py bars <window id>
      Exit 0 when the window beside the frame (its bars) is black, or there are none.

The game shows its frame in the largest part of the window that keeps the frame's shape,
between black bars: only that part is grabbed and cut.

Pictures are compared cell by cell on their mean colours, so a moved pixel, a different
font hinting or a pointer drawn over the screen does not matter; a missing or different
screen does. The tolerance is the largest allowed mean difference of a cell's channels
(default 24 of 255), and at most 2 % of the cells may exceed it.
"""
import struct
import sys
import time
import zlib

from Xlib import X, display


def window_image(window_id):
    """The window's pixels (4 bytes each, blue first), its stride, width and height."""
    dpy = display.Display()
    window = dpy.create_resource_object("window", window_id)
    geometry = window.get_geometry()
    width, height = geometry.width, geometry.height
    image = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    return data, len(data) // height, width, height


def placed_frame(width, height):
    """Where the 800 x 600 frame shows in a window: left, top, width, height."""
    if width * 600 <= height * 800:
        shown_width, shown_height = width, (600 * width + 400) // 800
    else:
        shown_width, shown_height = (800 * height + 300) // 600, height
    return (width - shown_width) // 2, (height - shown_height) // 2, shown_width, shown_height


def grab(window_id, columns, rows, area=None):
    """The frame (or a part of it: x, y, w, h in frame pixels) shrunk to mean-colour cells."""
    data, stride, window_width, window_height = window_image(window_id)
    x0, y0, width, height = placed_frame(window_width, window_height)
    if area:
        ax, ay, aw, ah = area
        x0, y0 = x0 + ax * width // 800, y0 + ay * height // 600
        width, height = max(1, aw * width // 800), max(1, ah * height // 600)
    cells = []
    for row in range(rows):
        top, bottom = y0 + row * height // rows, y0 + max(row * height // rows + 1, (row + 1) * height // rows)
        for column in range(columns):
            left = x0 + column * width // columns
            right = x0 + max(column * width // columns + 1, (column + 1) * width // columns)
            total = [0, 0, 0]
            for y in range(top, bottom):
                line = data[y * stride + left * 4:y * stride + right * 4]
                total[0] += sum(line[2::4])
                total[1] += sum(line[1::4])
                total[2] += sum(line[0::4])
            count = max(1, (bottom - top) * (right - left))
            cells.append(tuple(t // count for t in total))
    return cells


def write_png(path, cells, columns, rows):
    raw = b"".join(b"\0" + bytes(v for cell in cells[r * columns:(r + 1) * columns] for v in cell)
                   for r in range(rows))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", columns, rows, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def read_png(path):
    """An 8-bit RGB, non-interlaced PNG as written above: (columns, rows, cells)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            columns, rows, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 2:
                raise ValueError(f"{path}: only 8-bit RGB pictures are read")
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = columns * 3
    previous = bytearray(stride)
    cells = []
    for r in range(rows):
        kind = raw[r * (stride + 1)]
        line = bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 3] if x >= 3 else 0
            b = previous[x]
            c = previous[x - 3] if x >= 3 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        cells += [tuple(line[i:i + 3]) for i in range(0, stride, 3)]
        previous = line
    return columns, rows, cells


def difference(cells, reference, tolerance):
    """The largest cell difference, and whether few enough cells exceed the tolerance."""
    worst, over = 0, 0
    for a, b in zip(cells, reference):
        d = max(abs(x - y) for x, y in zip(a, b))
        worst = max(worst, d)
        over += d > tolerance
    return worst, over <= len(reference) * 0.02


def bars_are_black(window_id):
    data, stride, width, height = window_image(window_id)
    x0, y0, shown_width, shown_height = placed_frame(width, height)
    # Two pixels away from the frame's edge, where the smooth scaling does not reach.
    points = [(x, y) for x in (0, x0 - 3) if x0 >= 3 for y in range(0, height, 17)]
    points += [(x, y) for x in (x0 + shown_width + 2, width - 1) if width - x0 - shown_width >= 3
               for y in range(0, height, 17)]
    points += [(x, y) for y in (0, y0 - 3) if y0 >= 3 for x in range(0, width, 17)]
    points += [(x, y) for y in (y0 + shown_height + 2, height - 1) if height - y0 - shown_height >= 3
               for x in range(0, width, 17)]
    for x, y in points:
        at = y * stride + x * 4
        if max(data[at], data[at + 1], data[at + 2]) > 8:
            print(f"the window is not black beside the frame at {x},{y}")
            return False
    return True


def main(argv):
    if len(argv) >= 8 and argv[1] == "cut":
        x, y, w, h = (int(v) for v in argv[3:7])
        write_png(argv[7], grab(int(argv[2], 0), w, h, (x, y, w, h)), w, h)
        return 0
    if len(argv) >= 4 and argv[1] == "same":
        columns, rows, a = read_png(argv[2])
        other_columns, other_rows, b = read_png(argv[3])
        if (columns, rows) != (other_columns, other_rows):
            print(f"{argv[2]} and {argv[3]} differ in size")
            return 1
        differing = sum(max(abs(x - y) for x, y in zip(p, q)) > 40 for p, q in zip(a, b))
        if differing > len(a) // 500:
            print(f"{argv[2]} and {argv[3]} differ in {differing} of {len(a)} pixels")
            return 1
        return 0
    if len(argv) >= 3 and argv[1] == "bars":
        return 0 if bars_are_black(int(argv[2], 0)) else 1

    if len(argv) >= 4 and argv[1] == "grab":
        columns = int(argv[4]) if len(argv) > 4 else 80
        rows = int(argv[5]) if len(argv) > 5 else 60
        area = tuple(int(v) for v in argv[6:10]) if len(argv) >= 10 else None
        write_png(argv[3], grab(int(argv[2], 0), columns, rows, area), columns, rows)
        return 0
    if len(argv) >= 5 and argv[1] == "wait":
        columns, rows, reference = read_png(argv[3])
        tolerance = int(argv[5]) if len(argv) > 5 else 24
        area = tuple(int(v) for v in argv[6:10]) if len(argv) >= 10 else None
        end = time.monotonic() + float(argv[4])
        worst = None
        while True:
            worst, matches = difference(grab(int(argv[2], 0), columns, rows, area), reference, tolerance)
            if matches:
                return 0
            if time.monotonic() > end:
                print(f"the window does not look like {argv[3]}: a cell differs by {worst} of 255")
                return 1
            time.sleep(0.1)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
