"""Headless Chromium for pictures, and a small PNG reader to look at them.

Chromium is found on PATH (Debian's package installs /usr/bin/chromium) or
through VARULO_CHROMIUM. It runs with a fresh profile of its own, without
the background connections that a closed network refuses, and without its
sandbox only when it has to: as root, where it does not start otherwise.
"""

import os
import shutil
import struct
import subprocess
import tempfile
import zlib


def find():
    """The path of a Chromium executable, or None."""
    named = os.environ.get("VARULO_CHROMIUM")
    if named:
        return shutil.which(named) or (named if os.path.isfile(named) else None)
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def screenshot(url, png, width, height, timeout=120):
    """Renders url (a file:// URL, say) at width x height pixels into png.
    Returns the CompletedProcess; the PNG is there when it succeeded."""
    browser = find()
    if browser is None:
        raise FileNotFoundError("chromium")
    profile = tempfile.mkdtemp(prefix="varulo-chromium-")
    try:
        args = [browser, "--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic", "--hide-scrollbars",
                "--user-data-dir=" + profile,
                "--screenshot=" + png, "--window-size=%d,%d" % (width, height)]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        return subprocess.run(args + [url], capture_output=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


class Png:
    """A decoded 8-bit RGB or RGBA PNG (not interlaced): width, height and
    rows of bytes, `channels` bytes per pixel."""

    def __init__(self, width, height, channels, rows):
        self.width = width
        self.height = height
        self.channels = channels
        self.rows = rows

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[x * self.channels:x * self.channels + 3])

    def pixels(self, step=1):
        for y in range(0, self.height, step):
            for x in range(0, self.width, step):
                yield self.pixel(x, y)


def read_header(data):
    """(width, height, bit depth, colour type, interlace) from the IHDR chunk."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    length, kind = struct.unpack(">I4s", data[8:16])
    if kind != b"IHDR" or length != 13:
        raise ValueError("the PNG does not begin with its header")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    return width, height, depth, colour, interlace


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(kind, line, prior, bpp):
    if kind == 0:
        return line
    if kind == 2:
        return bytearray((x + p) & 0xFF for x, p in zip(line, prior))
    out = bytearray(line)
    for i in range(len(out)):
        a = out[i - bpp] if i >= bpp else 0
        if kind == 1:
            out[i] = (out[i] + a) & 0xFF
        elif kind == 3:
            out[i] = (out[i] + ((a + prior[i]) >> 1)) & 0xFF
        elif kind == 4:
            c = prior[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + _paeth(a, prior[i], c)) & 0xFF
        else:
            raise ValueError("unknown PNG filter %d" % kind)
    return out


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    width, height, depth, colour, interlace = read_header(data)
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("only 8-bit RGB or RGBA PNG files without interlace are read")
    channels = 3 if colour == 2 else 4
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prior = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = _unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), prior, channels)
        rows.append(line)
        prior = line
    return Png(width, height, channels, rows)
