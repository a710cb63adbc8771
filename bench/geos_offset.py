#!/usr/bin/python3
"""The peer of the line-segment option: GEOS's offset curve (through Debian's
python3-shapely) of the same elliptic arcs, each given as a polyline of n
chords between the points at the division parameters.

Run by bench/run.py as a worker, so that building the polylines (not timed)
happens once and the timed passes can alternate with Varulo's runs. Commands
on standard input, one answer line each on standard output:

    load FILE N   read the arcs ("ci" records of eight fields) of FILE and
                  build their polylines of N chords; answers "ok ARCS"
    run D         offset every polyline by D to its right-hand side with
                  mitred joins; answers "SECONDS VERTICES", the seconds spent
                  in the offset calls alone
    quit

Use /usr/bin/python3: Debian's shapely is installed for Debian's Python.
"""

import math
import sys
import time

from shapely.geometry import LineString


def norm_deg(a):
    a = math.fmod(a, 360.0)
    if a < 0:
        a += 360.0
    return 0.0 if abs(a) <= 1e-10 or abs(a - 360.0) <= 1e-10 else a


def read_arcs(path):
    with open(path, "rb") as f:
        for raw in f:
            fields = raw.split()
            if len(fields) >= 8 and fields[0] == b"ci":
                cx, cy, cr, sa, ea, he, ka = map(float, fields[1:8])
                if abs(he - 1) >= 1e-10:
                    yield cx, cy, cr, sa, ea, he, ka


def polyline(arc, n):
    """The points E(sa + k * sweep / n), k = 0..n, of the arc's own ellipse."""
    cx, cy, cr, sa, ea, he, ka = arc
    sweep = norm_deg(ea - sa) or 360.0
    c, s = math.cos(math.radians(ka)), math.sin(math.radians(ka))
    points = []
    for k in range(n + 1):
        t = math.radians(sa + sweep * k / n)
        px, py = cr * math.cos(t), cr * he * math.sin(t)
        points.append((cx + c * px - s * py, cy + s * px + c * py))
    return LineString(points)


def offset(line, d):
    # Shapely 2 names it offset_curve (positive to the left); 1.8, which
    # Debian 12 ships, parallel_offset with a side.
    if hasattr(line, "offset_curve"):
        return line.offset_curve(-d, join_style="mitre")
    return line.parallel_offset(abs(d), "right" if d > 0 else "left", join_style=2)


def vertices(g):
    if g.is_empty:
        return 0
    if hasattr(g, "geoms"):
        return sum(len(p.coords) for p in g.geoms)
    return len(g.coords)


def main():
    lines = []
    for command in sys.stdin:
        words = command.split()
        if not words:
            continue
        if words[0] == "load":
            lines = [polyline(a, int(words[2])) for a in read_arcs(words[1])]
            print("ok", len(lines), flush=True)
        elif words[0] == "run":
            d = float(words[1])
            spent, count = 0.0, 0
            for line in lines:
                start = time.perf_counter()
                g = offset(line, d)
                spent += time.perf_counter() - start
                count += vertices(g)
            print(f"{spent:.6f} {count}", flush=True)
        elif words[0] == "quit":
            return


if __name__ == "__main__":
    main()
