#!/usr/bin/env python3
"""Writes an exchange file of N circle records ("ci x y r") to standard output,
as the host writes them: six decimals, CR LF, no byte-order mark. 1,000,000
records make about 40 MB.

    python3 bench/gen_circles.py 1000000 > /tmp/circles.txt
    time build/release/bin/varulo-host dump /tmp/circles.txt > /dev/null
    VARULO_BENCH_FILE=/tmp/circles.txt build/release/bin/bench_exchange_reader

bench_exchange_reader writes the same records itself when no file is given.
"""

import sys


def circle(i):
    x = (i % 1000) * 123.456789 - 50000.0
    y = (i // 1000) * 98.7654321
    r = 1.0 + (i * 7919 % 100000) / 1000.0
    return f"ci {x:.6f} {y:.6f} {r:.6f}\r\n"


def main():
    if len(sys.argv) != 2 or not sys.argv[1].isdigit():
        sys.exit("usage: gen_circles.py N > FILE")
    out = sys.stdout.buffer
    for i in range(int(sys.argv[1])):
        out.write(circle(i).encode("ascii"))


if __name__ == "__main__":
    main()
