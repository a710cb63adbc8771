"""The Win32 window of the Windows build, driven under Wine in Xvfb.

Wine draws the frames of its windows itself (the test prefix leaves them
unmanaged, see wine-session), so an X window is the whole window with its
title bar and borders. Its client area is found in a picture of it: the
dialog paints all of it in money green, the frame none. Keys reach Wine's
keyboard state only while its window has the X focus, so every key goes to
a window that has been given the focus first. Wine's edit boxes do not
select all on Ctrl+A: a text is replaced with End, Shift+Home and Delete.

    with xvfb.Display() as x:
        proc = folder.start(env=x.env())
        window = x.wait_for_windows(wine.NAME, alive=proc)[0]
        area = wine.client_area(x, window, (306, 392))
        wine.click(x, area, 46, 372)
"""

import os

import varulo
import xvfb

PROGRAM = "Varulo"  # the window's executable on Windows: Varulo.exe
NAME = "^Varulo - "  # its caption, a regular expression for xdotool
MONEY_GREEN = bytes((192, 220, 192))


def applies():
    """Whether this is the Windows build, with its window built."""
    return bool(varulo.emulator()) and os.path.isfile(varulo.executable(PROGRAM))


def green_box(pixels, width, height):
    """The client area in a picture of a window: the longest run of rows
    that hold money green (the title bar's icon may hold some too), and the
    columns of their green. (x, y, width, height), or None."""
    spans = {}
    for y in range(height):
        row = pixels[3 * width * y:3 * width * (y + 1)]
        hits = [x for x in range(width) if row[3 * x:3 * x + 3] == MONEY_GREEN]
        if hits:
            spans[y] = (hits[0], hits[-1])
    best, start = (0, 0), None
    for y in range(height + 1):
        if y in spans and start is None:
            start = y
        elif y not in spans and start is not None:
            best = max(best, (y - start, start))
            start = None
    rows, top = best
    if not rows:
        return None
    left = min(spans[y][0] for y in range(top, top + rows))
    right = max(spans[y][1] for y in range(top, top + rows))
    return left, top, right - left + 1, rows


def client_area(x, window, size, timeout=30):
    """The client area on the screen, once the window has been painted: two
    pictures in a row agree and the green is the client area's whole size
    (width, height). While Wine paints, a row can hold no green for a
    moment (seen: a green of 306 x 299 instead of 306 x 392), which cuts
    the green in two and gives an area too short or too low."""
    last = [None]

    def settled():
        g = x.geometry(window)
        box = green_box(x.pixels(window, 0, 0, g.width, g.height), g.width, g.height)
        found = box and tuple(box[2:]) == tuple(size) and xvfb.Geometry(
            g.x + box[0], g.y + box[1], box[2], box[3])
        agreed = found and last[0] and repr(found) == repr(last[0])
        last[0] = found
        return found if agreed else None

    return xvfb.wait_until(settled, timeout, f"window {window} painted whole")


def focus(x, window):
    x.xdotool("windowfocus", "--sync", window)


def key(x, window, *keys):
    focus(x, window)
    x.key(*keys)


def _move(x, sx, sy):
    # --sync waits for the pointer to move, which it does not where it is.
    where = dict(item.split(":") for item in x.xdotool("getmouselocation").split()[:2])
    if (int(where["x"]), int(where["y"])) != (sx, sy):
        x.xdotool("mousemove", "--sync", sx, sy)


def point(x, area, px, py):
    _move(x, area.x + px, area.y + py)


def click(x, area, px, py):
    _move(x, area.x + px, area.y + py)
    x.xdotool("click", "1")


def retype(x, window, area, px, py, text):
    """Replaces the text of the edit box at (px, py) of the client area."""
    click(x, area, px, py)
    key(x, window, "End", "shift+Home", "Delete")
    x.type(text)
