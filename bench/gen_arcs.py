#!/usr/bin/env python3
"""Writes an exchange file of N selected entities for timing varulo-batch.

    gen_arcs.py N [OUT]             N elliptic arcs (default OUT: JWC_TEMP.TXT)
    gen_arcs.py --circles N [OUT]   N circles instead

The entities are spread over a grid with varied radii, flatness, tilt and
angles, repeatably (no randomness), with the usual attribute records first.
"""

import sys


def arcs(n):
    for i in range(n):
        x, y = (i % 1000) * 250.0, (i // 1000) * 250.0
        cr = 50 + (i * 37) % 70
        he = 0.2 + ((i * 13) % 60) / 100
        ka = (i * 7) % 180
        sa = (i * 11) % 360
        sweep = 30 + (i * 17) % 300
        yield f"ci {x:g} {y:g} {cr:g} {sa:g} {sa + sweep:g} {he:g} {ka:g}"


def circles(n):
    for i in range(n):
        x, y = (i % 1000) * 250.0, (i // 1000) * 250.0
        yield f"ci {x:g} {y:g} {10 + (i * 37) % 100:g}"


def main(argv):
    kind = arcs
    if argv and argv[0] == "--circles":
        kind, argv = circles, argv[1:]
    if not argv or not argv[0].isdigit():
        sys.exit(__doc__)
    n = int(argv[0])
    out = argv[1] if len(argv) > 1 else "JWC_TEMP.TXT"
    with open(out, "w", encoding="ascii", newline="\r\n") as f:
        f.write("lg0\nly0\nlc2\nlt1\n")
        for line in kind(n):
            f.write(line + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
