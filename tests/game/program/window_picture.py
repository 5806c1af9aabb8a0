"""A window's picture on the X server, and a loose comparison of pictures.

  window_picture.py grab <window id> <file.png> [columns rows [x y width height]]
      Saves the window's picture, shrunk to columns x rows cells (default 80 x 60): each
      cell is the mean colour of its part of the window (or of the rectangle given, in
      window pixels).
  window_picture.py wait <window id> <reference.png> <seconds> [tolerance [x y width height]]
      Grabs the window (or the rectangle) until its shrunk picture matches the reference
      (exit 0), or prints the largest cell difference and exits 1 when the time is up.
  window_picture.py same <a.png> <b.png> [tolerance]
      Exit 0 when two saved pictures match, 1 when they do not.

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


def grab(window_id, columns, rows, region=None):
    dpy = display.Display()
    window = dpy.create_resource_object("window", window_id)
    if region:
        x, y, width, height = region
    else:
        geometry = window.get_geometry()
        x, y, width, height = 0, 0, geometry.width, geometry.height
    image = window.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    # 24-bit depth arrives as 4 bytes a pixel, blue first.
    stride = len(data) // height
    cells = []
    for row in range(rows):
        top, bottom = row * height // rows, (row + 1) * height // rows
        for column in range(columns):
            left, right = column * width // columns, (column + 1) * width // columns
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


def main(argv):
    if len(argv) >= 4 and argv[1] == "grab":
        columns = int(argv[4]) if len(argv) > 4 else 80
        rows = int(argv[5]) if len(argv) > 5 else 60
        region = [int(v) for v in argv[6:10]] if len(argv) >= 10 else None
        write_png(argv[3], grab(int(argv[2], 0), columns, rows, region), columns, rows)
        return 0
    if len(argv) >= 4 and argv[1] == "same":
        _, _, a = read_png(argv[2])
        _, _, b = read_png(argv[3])
        worst, matches = difference(a, b, int(argv[4]) if len(argv) > 4 else 24)
        if not matches:
            print(f"{argv[2]} and {argv[3]} differ: a cell by {worst} of 255")
        return 0 if matches and len(a) == len(b) else 1
    if len(argv) >= 5 and argv[1] == "wait":
        columns, rows, reference = read_png(argv[3])
        tolerance = int(argv[5]) if len(argv) > 5 else 24
        region = [int(v) for v in argv[6:10]] if len(argv) >= 10 else None
        end = time.monotonic() + float(argv[4])
        worst = None
        while True:
            worst, matches = difference(grab(int(argv[2], 0), columns, rows, region), reference, tolerance)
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
