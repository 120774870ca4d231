#!/usr/bin/env python3
"""Draws vantrel's icon, two overlapping sheets with one differing line marked
in the report's purple. By default it writes the window's icon,
resources/icon.ico: 16, 24 and 32 pixels as 32-bit bitmaps, 48 and 256 pixels
as PNG. With --hicolor DIR it writes the desktop's icons of the same drawing
instead: DIR/<n>x<n>/apps/vantrel.png for each size of HICOLOR_SIZES and
DIR/scalable/apps/vantrel.svg. Standard library only; the output is the same
on every run."""

import os
import struct
import sys
import zlib

DARK = (0x69, 0x69, 0x69, 255)
PURPLE = (0xB0, 0x9E, 0xB9, 255)
BACK = (0xE4, 0xE4, 0xE4, 255)
FRONT = (0xFF, 0xFF, 0xFF, 255)
TEXT = (0x9A, 0x9A, 0x9A, 255)

# Rectangles in unit coordinates (x0, y0, x1, y1), painted in order.
SHAPES = [
    ((0.06, 0.04, 0.64, 0.78), DARK),
    ((0.10, 0.08, 0.60, 0.74), BACK),
    ((0.16, 0.18, 0.54, 0.24), TEXT),
    ((0.16, 0.32, 0.54, 0.38), PURPLE),
    ((0.16, 0.46, 0.54, 0.52), TEXT),
    ((0.36, 0.22, 0.94, 0.96), DARK),
    ((0.40, 0.26, 0.90, 0.92), FRONT),
    ((0.46, 0.36, 0.84, 0.42), TEXT),
    ((0.46, 0.50, 0.84, 0.58), PURPLE),
    ((0.46, 0.66, 0.84, 0.72), TEXT),
    ((0.46, 0.80, 0.72, 0.86), TEXT),
]


def colour_at(u, v):
    colour = (0, 0, 0, 0)
    for (x0, y0, x1, y1), c in SHAPES:
        if x0 <= u < x1 and y0 <= v < y1:
            colour = c
    return colour


def render(size, samples=4):
    """RGBA rows, top first, each sample-averaged over samples x samples."""
    rows = []
    n = samples * samples
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((x + (sx + 0.5) / samples) / size,
                                  (y + (sy + 0.5) / samples) / size)
                    r += c[0] * c[3]
                    g += c[1] * c[3]
                    b += c[2] * c[3]
                    a += c[3]
            if a:
                row.append((round(r / a), round(g / a), round(b / a), round(a / n)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bitmap(rows):
    """BITMAPINFOHEADER, BGRA rows bottom-up, then the AND mask (1 = clear)."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((px[2], px[1], px[0], px[3])) for row in reversed(rows) for px in row)
    mask_row = (size + 31) // 32 * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colours + bytes(mask)


def ico(entries):
    """entries: (size, data, bits per pixel)."""
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, data, bpp in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bpp, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data, _ in entries)


HICOLOR_SIZES = (16, 24, 32, 48, 64, 128, 256)


def samples_for(size):
    return 2 if size > 64 else 4


def svg():
    """The same rectangles on a 256-unit canvas."""
    unit = 256
    rects = []
    for (x0, y0, x1, y1), c in SHAPES:
        rects.append('  <rect x="%g" y="%g" width="%g" height="%g" fill="#%02X%02X%02X"/>\n' % (
            round(x0 * unit, 2), round(y0 * unit, 2), round((x1 - x0) * unit, 2),
            round((y1 - y0) * unit, 2), c[0], c[1], c[2]))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            % (unit, unit, unit, unit) + "".join(rects) + "</svg>\n").encode("ascii")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_hicolor(root):
    for s in HICOLOR_SIZES:
        write(os.path.join(root, "%dx%d" % (s, s), "apps", "vantrel.png"),
              png(render(s, samples_for(s))))
    write(os.path.join(root, "scalable", "apps", "vantrel.svg"), svg())


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--hicolor":
        write_hicolor(sys.argv[2])
        return
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icon.ico")
    entries = [(s, bitmap(render(s)), 32) for s in (16, 24, 32)]
    entries += [(s, png(render(s, samples_for(s))), 32) for s in (48, 256)]
    with open(target, "wb") as f:
        f.write(ico(entries))


if __name__ == "__main__":
    main()
