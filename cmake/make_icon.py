#!/usr/bin/env python3
"""Draws the program's icon and writes it as a .ico: 16, 32 and 128 px as
32-bit BGRA bitmaps, 256 px as PNG (as Windows expects at that size).

The picture: a blue rounded square with white signal arcs over a dot.
Drawn by supersampling simple shapes, so the recipe is this file alone.

usage: make_icon.py OUT.ico
"""
import math
import struct
import sys
import zlib

SIZES = (16, 32, 128, 256)
TOP = (37, 99, 235)      # background at the top
BOTTOM = (30, 64, 175)   # and at the bottom
WHITE = (255, 255, 255)


def in_rounded_square(x, y, inset=0.03, radius=0.2):
    lo, hi = inset + radius, 1.0 - inset - radius
    dx = max(lo - x, 0.0, x - hi)
    dy = max(lo - y, 0.0, y - hi)
    return dx * dx + dy * dy <= radius * radius


def in_signal(x, y, size):
    cx, cy = 0.5, 0.74
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    # Small icons get bolder strokes so the arcs stay apart and visible.
    small = size <= 16
    width = 0.12 if small else 0.07
    if r <= (0.1 if small else 0.075):
        return True
    if dy > 0 or abs(dx) > -dy:  # only the upper quarter, 45 degrees each side
        return False
    arcs = (0.26, 0.44) if small else (0.19, 0.31, 0.43)
    return any(abs(r - a) <= width / 2 for a in arcs)


def draw(size):
    """RGBA rows, top to bottom."""
    ss = 4 if size <= 32 else 2
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            cover = fore = 0
            for sy in range(ss):
                for sx in range(ss):
                    x = (px + (sx + 0.5) / ss) / size
                    y = (py + (sy + 0.5) / ss) / size
                    if in_rounded_square(x, y):
                        cover += 1
                        if in_signal(x, y, size):
                            fore += 1
            n = ss * ss
            t = (py + 0.5) / size
            back = [TOP[i] + (BOTTOM[i] - TOP[i]) * t for i in range(3)]
            if cover == 0:
                row += bytes((0, 0, 0, 0))
                continue
            f = fore / cover
            rgb = [round(back[i] * (1 - f) + WHITE[i] * f) for i in range(3)]
            row += bytes((*rgb, round(255 * cover / n)))
        rows.append(bytes(row))
    return rows


def bmp_entry(size, rows):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytes(mask_stride * size)  # transparency comes from the alpha
    return header + bytes(pixels) + mask


def png_entry(size, rows):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    raw = b''.join(b'\x00' + row for row in rows)
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    images = []
    for size in SIZES:
        rows = draw(size)
        images.append((size, png_entry(size, rows) if size >= 256 else bmp_entry(size, rows)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack('<BBBBHHII', dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(data for _, data in images)
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
