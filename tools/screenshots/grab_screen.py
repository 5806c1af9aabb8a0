"""Saves the X screen's top-left corner (width x height) as an 8-bit RGB PNG.

  grab_screen.py OUT.png WIDTH HEIGHT
"""
import struct
import sys
import zlib

from Xlib import X, display


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    root = display.Display().screen().root
    data = root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
    stride = len(data) // height
    rows = []
    for y in range(height):
        line = data[y * stride:y * stride + width * 4]
        pixels = bytearray(width * 3)
        # 24-bit depth arrives as 4 bytes a pixel, blue first.
        pixels[0::3], pixels[1::3], pixels[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(b"\0" + bytes(pixels))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
