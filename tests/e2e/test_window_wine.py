"""The Win32 window of the Windows build: Varulo.exe under Wine in a private
Xvfb, played by xdotool.

The same checks as the Linux window's: every way to answer the dialog, the
choices typed and clicked, a long pass, the window's frame at its stored
position, Japanese drawn with glyphs, and what both builds check alike
(dialog.SeenOnBothBuilds: the key table, the message box over the window,
whole edit boxes, the start of a long value, the last status texts painted
whole before the write, a pass stopped by Escape held or tapped or by each
way of closing the window, full-width numbers typed). Whatever the window
writes must be what varulo-batch.exe writes for the same choices.

Skipped, with the reason, outside the Windows build and when Xvfb and its
tools are missing.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import varulo  # noqa: E402
import wine  # noqa: E402
import xvfb  # noqa: E402
from dialog import (CANCEL_BUTTON, CHECKBOX, DIVISIONS, FULL_WIDTH_DISTANCE,  # noqa: E402
                    FULL_WIDTH_DIVISIONS, HEIGHT, LABEL3, OK_BUTTON, OVER_BUTTONS, OVER_DISTANCES,
                    STORED, WIDTH, CommandWindow, SeenOnBothBuilds, batch, edit, options_clicks,
                    radio, sample, unless_flat)

SCREEN = (1024, 768)

X = None


def setUpModule():
    global X
    if not wine.applies():
        raise unittest.SkipTest("not the Windows build: " + varulo.executable(wine.PROGRAM) +
                                " is missing or no emulator is set")
    missing = xvfb.missing_tools()
    if missing:
        raise unittest.SkipTest("the window tests need " + ", ".join(missing) +
                                " (scripts/install-deps.sh installs them)")
    X = xvfb.Display(*SCREEN)
    X.bind_characters(FULL_WIDTH_DISTANCE + FULL_WIDTH_DIVISIONS)


def tearDownModule():
    if X is not None:
        X.close()


class Window(CommandWindow):
    """One run of Varulo.exe, its window found and painted."""

    END_TIMEOUT = 60

    def __init__(self, exchange, settings):
        super().__init__(wine.PROGRAM, exchange, settings, X.env())

    def find(self):
        self.id = X.wait_for_windows(wine.NAME, alive=self.proc)[0]
        self.area = wine.client_area(X, self.id, (WIDTH, HEIGHT))

    # The user's moves, in client-area points.
    def click(self, point):
        wine.click(X, self.area, *point)

    def point(self, point):
        wine.point(X, self.area, *point)

    def key(self, *keys):
        wine.key(X, self.id, *keys)

    def focus(self):
        wine.focus(X, self.id)

    def hold(self, key):
        wine.focus(X, self.id)
        X.xdotool("keydown", key)

    def release(self, key):
        X.xdotool("keyup", key)
        if self.proc.poll() is not None:
            read_the_keyboard_again()

    def tap(self, key, seconds):
        wine.focus(X, self.id)
        X.xdotool("keydown", key, "sleep", seconds, "keyup", key)

    def click_close_button(self):
        """Wine draws the frame: the close button is the title bar's last,
        a square as high as the bar, at its right end."""
        g = X.geometry(self.id)
        bar = self.area.y - g.y
        X.xdotool("mousemove", "--sync", g.x + g.width - bar // 2 - 2, g.y + bar // 2, "click", "1")

    CLOSES = [
        ("the window manager's close", lambda w: X.close_request(w.id)),
        ("Alt+F4", lambda w: w.key("alt+F4")),
        ("its close button", lambda w: w.click_close_button()),
    ]

    def message_box(self):
        windows = X.wait_for_windows(wine.NAME, count=2, alive=self.proc)
        (box,) = [m for m in windows if m != self.id]
        return box

    def assert_modal(self, test, box):
        """The window is disabled while the box is up: a click on OK does
        nothing (the window stays open after the box, and one box only)."""
        self.click(OK_BUTTON)

    def dismiss(self, box):
        wine.key(X, box, "Return")
        X.wait_gone(box, wine.NAME)

    def windows(self):
        return X.windows(wine.NAME)

    def geometry(self, window):
        return X.geometry(window)

    def retype(self, point, text):
        wine.retype(X, self.id, self.area, *point, text)

    def grab(self, area):
        """The pixels of an area of the client area, now."""
        x, y, w, h = area
        g = X.geometry(self.id)
        return X.pixels(self.id, self.area.x - g.x + x, self.area.y - g.y + y, w, h)

    def drawn(self, area):
        """The pixels of an area of the client area once something has been
        drawn there."""
        return xvfb.wait_until(lambda: unless_flat(self.grab(area)), 30, f"something drawn at {area}")


def read_the_keyboard_again():
    """Wine keeps one key state for its desktop, which every program of
    the prefix shares, and learns of a key from the X events that one of
    its programs reads. A key released after the last program on this
    display has ended (Escape held until the command stopped) stays down
    for all of them, so that the host's tools under test at the same time
    stop at once as if Escape were held, until a window of the prefix on
    this display gets the focus and Wine reads the keyboard again: one is
    shown, given the focus and closed."""
    with varulo.Folder(wine.PROGRAM, exchange=sample("demo-utf8.txt")) as f:
        proc = f.start(env=X.env())
        try:
            window = X.wait_for_windows(wine.NAME, alive=proc)[0]
            wine.focus(X, window)
            X.close_request(window)
            proc.wait(timeout=60)
        finally:
            if proc.poll() is None:
                proc.kill()
            proc.communicate()


class Answers(unittest.TestCase):
    """Each way of answering the dialog: accepting writes what the batch
    command writes; refusing leaves the exchange file as it was."""

    # description, the user's moves, accepted
    CASES = [
        ("Enter, the pointer over the distances",
         lambda w: (w.point(OVER_DISTANCES), w.key("Return")), True),
        ("Enter in an edit box", lambda w: (w.click(edit(2)), w.key("Return")), True),
        ("keypad Enter, the pointer over the buttons",
         lambda w: (w.point(OVER_BUTTONS), w.key("KP_Enter")), True),
        ("a click on OK", lambda w: w.click(OK_BUTTON), True),
        ("Alt+Y in an edit box", lambda w: (w.click(edit(5)), w.key("alt+y")), True),
        ("Y on the selected radio button", lambda w: (w.click(radio(2)), w.key("y")), True),
        ("Tab from the division count to OK, Space",
         lambda w: (w.click(DIVISIONS), w.key("Tab", "space")), True),
        ("Escape", lambda w: (w.point(OVER_DISTANCES), w.key("Escape")), False),
        ("Escape in an edit box", lambda w: (w.click(edit(2)), w.key("Escape")), False),
        ("Alt+N in an edit box", lambda w: (w.click(edit(2)), w.key("alt+n")), False),
        ("N on a check box", lambda w: (w.click(CHECKBOX[1]), w.key("n")), False),
        ("a click on Cancel", lambda w: w.click(CANCEL_BUTTON), False),
        ("Tab from the division count to Cancel, Enter",
         lambda w: (w.click(DIVISIONS), w.key("Tab", "Tab", "Return")), False),
        ("Alt+F4", lambda w: w.key("alt+F4"), False),
        ("the window manager's close", lambda w: X.close_request(w.id), False),
    ]

    def test_answers(self):
        drawing = sample("demo-utf8.txt")
        stored = varulo.settings_bytes(varulo.default_settings(**STORED))
        status, written, saved = batch(drawing, stored)
        self.assertEqual(status, 0)
        self.assertNotEqual(written, drawing)
        for description, moves, accepted in self.CASES:
            with self.subTest(description), Window(drawing, stored) as w:
                moves(w)
                status = w.end()
                if accepted:
                    self.assertEqual(status, 0)
                    self.assertEqual(w.exchange(), written)
                    self.assertEqual(w.settings(), saved)
                    self.assertEqual(w.lines[-1], "完了")
                else:
                    self.assertEqual(status, 1)
                    self.assertEqual(w.exchange(), drawing)
                    self.assertEqual(w.settings(), stored)


class Choices(unittest.TestCase):
    """A distance typed into a slot, its radio button and the options picked
    with the mouse or the keys: the window writes what the batch command
    writes with those choices stored."""

    # drawing, slot, distance typed, options wanted, division count typed, by the arrow keys
    CASES = [
        ("demo-utf8.txt", 7, "2.5", {2, 3}, "12", False),
        ("demo-cp932.txt", 14, "-1.25", {1}, None, False),
        ("demo-utf8.txt", 20, "1e1", {1, 3}, "2", False),  # a count out of range becomes 72
        ("demo-cp932.txt", 3, "0.75", {2}, None, True),
    ]

    def test_choices(self):
        stored_cb = [STORED.get(f"cb{i}", 0) == 1 for i in (1, 2, 3)]
        stored = varulo.settings_bytes(varulo.default_settings(**STORED))
        for name, k, distance, wanted, divisions, arrows in self.CASES:
            with self.subTest(drawing=name, slot=k, distance=distance):
                drawing = sample(name)
                chosen = dict(STORED, rm=k, **{f"r{k}": distance})
                chosen.update({f"cb{i}": int(i in wanted) for i in (1, 2, 3)})
                if divisions is not None:
                    chosen["sep"] = divisions
                status, written, saved = batch(drawing, varulo.settings_bytes(
                    varulo.default_settings(**chosen)))
                self.assertEqual(status, 0)
                with Window(drawing, stored) as w:
                    w.retype(edit(k), distance)
                    if arrows:
                        # From the stored slot 2 down to slot k, among the radio buttons alone.
                        w.click(radio(STORED["rm"]))
                        w.key(*["Down"] * (k - STORED["rm"]))
                    else:
                        w.click(radio(k))
                    for point in options_clicks(stored_cb, wanted):
                        w.click(point)
                    if divisions is not None:
                        w.retype(DIVISIONS, divisions)
                    w.point(OVER_DISTANCES)
                    w.key("Return")
                    self.assertEqual(w.end(), 0)
                    self.assertEqual(w.exchange(), written)
                    self.assertEqual(w.settings(), saved)


class Seen(SeenOnBothBuilds, unittest.TestCase):
    Window = Window


class Passes(unittest.TestCase):
    HEADER = ["lg0", "ly0", "lc2", "lt1"]

    def drawing(self, circles, arcs):
        lines = self.HEADER + [f"ci {i % 1000} {i // 1000} {5 + i % 7}" for i in range(circles)]
        lines += [f"ci {3 * i} {2 * i} 100 0 90 0.5 {i}" for i in range(arcs)]
        return "".join(line + "\r\n" for line in lines).encode()

    def test_long_pass_writes_what_the_batch_writes(self):
        """Many records: the status label is repainted some tens of times a
        second, not once per record, and the last text is shown."""
        drawing = self.drawing(200000, 400)
        stored = varulo.settings_bytes(varulo.default_settings(r1=2, cb3=1))
        status, written, saved = batch(drawing, stored)
        self.assertEqual(status, 0)
        with Window(drawing, stored) as w:
            w.key("Return")
            self.assertEqual(w.end(timeout=120), 0)
            self.assertEqual(w.exchange(), written)
            self.assertEqual(w.settings(), saved)
            self.assertEqual(w.lines[-1], "完了")
            self.assertLess(len(w.lines), 1000, "a repaint per record")


class Placement(unittest.TestCase):
    """The stored position is the frame's, the window's left and top edge
    (Wine draws the frame itself: the X window is the whole window). It is
    kept while the frame lies whole on the screen (1024 x 768), else moved
    the shortest way onto it; the client area of 306 x 392 stands inside the
    frame, and the position where the frame stood is saved."""

    STORED = [(80, 60), (0, 0), (5000, 4000), (-400, 300), (300, -50), (700, 500)]

    @staticmethod
    def expected(left, top, width, height):
        """Where a frame of that size stands."""
        dx = -left if left < 0 else min(0, SCREEN[0] - left - width)
        dy = -top if top < 0 else min(0, SCREEN[1] - top - height)
        return left + dx, top + dy

    def test_frame(self):
        drawing = sample("demo-utf8.txt")
        for left, top in self.STORED:
            with self.subTest(stored=(left, top)):
                stored = dict(STORED, left=left, top=top)
                with Window(drawing, varulo.settings_bytes(varulo.default_settings(**stored))) as w:
                    a, g = w.area, X.geometry(w.id)
                    self.assertEqual((a.width, a.height), (WIDTH, HEIGHT))
                    frame = (a.x - g.x, a.y - g.y, g.x + g.width - a.x - a.width,
                             g.y + g.height - a.y - a.height)
                    self.assertTrue(all(0 < f < 40 for f in frame), f"frame {frame}")
                    x, y = self.expected(left, top, g.width, g.height)
                    self.assertEqual((g.x, g.y), (x, y))
                    w.point(OVER_DISTANCES)
                    w.key("Escape")
                    self.assertEqual(w.end(), 1)
                    saved = dict(STORED, left=x, top=y)
                    self.assertEqual(w.settings(), varulo.settings_bytes(varulo.default_settings(**saved)))


class Glyphs(unittest.TestCase):
    def test_japanese_is_drawn_with_glyphs(self):
        """Label3 says 実寸 or 図寸: drawn as boxes, or not at all, the two
        hints would be the same pixels. The window with the demo drawing is
        kept as a picture in the build folder (docs/window-wine.png)."""
        stored = varulo.settings_bytes(varulo.default_settings(**STORED))
        demo = sample("demo-utf8.txt")
        hints = []
        for drawing in (demo, demo[:3] + b"bz\r\n" + demo[3:]):
            with Window(drawing, stored) as w:
                hints.append(w.drawn(LABEL3))
                if drawing is demo:
                    X.picture(w.id, os.path.join(os.environ.get("VARULO_BIN", "build"), "window-wine.png"))
                w.point(OVER_DISTANCES)
                w.key("Escape")
                self.assertEqual(w.end(), 1)
        self.assertNotEqual(hints[0], hints[1])


class NoDisplay(unittest.TestCase):
    def test_fails_cleanly(self):
        """Without a display Wine can open no window: the command says so,
        ends with a non-zero status and leaves every file as it was."""
        drawing = sample("demo-utf8.txt")
        with varulo.Folder(wine.PROGRAM, exchange=drawing) as f:
            result = f.run(timeout=60, env={"DISPLAY": ""})
        self.assertNotEqual(result.status, 0)
        self.assertIn("ウィンドウを表示できません", result.stderr_text())
        self.assertEqual(result.files, {varulo.EXCHANGE: drawing})


if __name__ == "__main__":
    unittest.main()
