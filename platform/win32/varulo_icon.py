#!/usr/bin/env python3
"""Draws varulo.ico: an ellipse and its offset curve on the dialog's money
green. Run it again after changing the picture; the .ico is committed.

    python3 platform/win32/varulo_icon.py platform/win32/varulo.ico
"""

import math
import struct
import sys

SIZES = (16, 32, 48)
GREEN = (192, 220, 192)
BORDER = (64, 112, 64)
CURVE = (24, 40, 120)
OFFSET = (200, 40, 40)


def ellipse_distance(x, y, a, b):
    """About the distance of (x, y) from the ellipse with semi-axes a and b:
    the level of the ellipse's implicit function over its gradient."""
    f = math.hypot(x / a, y / b)
    if f == 0:
        return min(a, b)
    gradient = math.hypot(x / (a * a * f), y / (b * b * f))
    return abs(f - 1) / gradient


def rounded_square(u, v, half, radius):
    """Signed distance from a square with rounded corners (negative inside)."""
    qx, qy = abs(u) - (half - radius), abs(v) - (half - radius)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius


def colour_at(x, y, size):
    """The colour of a point of the unit square, or None outside the icon."""
    u, v = x - 0.5, y - 0.5
    edge = rounded_square(u, v, 0.48, 0.14)
    if edge > 0:
        return None
    pen = max(0.8 / size, 0.03)
    if edge > -2 * pen:
        return BORDER
    # A tilted ellipse and its offset curve about the same centre.
    c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
    ex, ey = c * u + s * v, -s * u + c * v
    if ellipse_distance(ex, ey, 0.36, 0.22) <= pen:
        return OFFSET
    if ellipse_distance(ex, ey, 0.24, 0.10) <= pen:
        return CURVE
    return GREEN


def image(size, samples=4):
    """Rows of (r, g, b, a), bottom row first, as an icon stores them."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size,
                                  (py + (sy + 0.5) / samples) / size, size)
                    if c:
                        hits += 1
                        acc = [a + b for a, b in zip(acc, c)]
            n = samples * samples
            if hits:
                row.append(tuple(round(a / hits) for a in acc) + (round(255 * hits / n),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows[::-1]


def icon_entry(size):
    rows = image(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in rows for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = b""
    for row in rows:
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(line)
    return header + pixels + mask


def main(path):
    entries = [icon_entry(s) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for size, data in zip(SIZES, entries):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(entries)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "varulo.ico")
