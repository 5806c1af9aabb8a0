#!/usr/bin/env python3
"""Draws the program's built-in pointer (a 32x32 arrow, white with a black outline) as a PNG
and writes it as a byte array into backend/shell/system_pointer_image.cpp.

Usage: make_system_pointer.py [output .cpp]"""
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32
# The arrow's outline, one row a line: '#' outline, '.' fill, anything else transparent.
SHAPE = [
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.........#",
    "#..........#",
    "#......#####",
    "#...#..#",
    "#..##..#",
    "#.#  #..#",
    "##   #..#",
    "#     #..#",
    "      #..#",
    "       ##",
]


def pixels():
    rows = []
    for y in range(SIZE):
        line = SHAPE[y] if y < len(SHAPE) else ""
        row = bytearray([0])  # filter: none
        for x in range(SIZE):
            c = line[x] if x < len(line) else " "
            row += {"#": b"\x00\x00\x00\xff", ".": b"\xff\xff\xff\xff"}.get(c, b"\x00\x00\x00\x00")
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png():
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels(), 9)) +
            chunk(b"IEND", b""))


def main():
    root = Path(__file__).resolve().parents[2]
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "backend/shell/system_pointer_image.cpp"
    data = png()
    lines = [", ".join(f"0x{b:02X}" for b in data[i:i + 12]) for i in range(0, len(data), 12)]
    body = ",\n    ".join(lines)
    out.write_text(
        "// Made by tools/pointer-image/make_system_pointer.py; run it again rather than editing.\n"
        '#include "backend/shell/system_pointer_image.h"\n\n'
        "namespace {\n"
        f"const uint8_t kImage[{len(data)}] = {{\n    {body}}};\n"
        "}  // namespace\n\n"
        "const uint8_t* SystemPointerImage() { return kImage; }\n"
        "uint32_t SystemPointerImageSize() { return sizeof kImage; }\n")


if __name__ == "__main__":
    main()
