"""The real window on Linux: varulo under a private Xvfb, played by xdotool.

What only a window shows: the keys and buttons that answer the dialog, the
window at its stored position and under a window manager, Japanese drawn
with glyphs, the caption in every name property, nothing written outside
its folder, and what both builds check alike (dialog.SeenOnBothBuilds: the
key table, the message box over the window, whole edit boxes, the start of
a long value, the last status texts painted whole before the write, a pass
stopped by Escape held or tapped or by closing the window, full-width
numbers typed). Whatever the window writes must be what varulo-batch
writes for the same choices.

Skipped, with the reason, when Xvfb and its tools are missing or when the
window was not built (no static FLTK, or the Windows build).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import varulo  # noqa: E402
import xvfb  # noqa: E402
from dialog import (CANCEL_BUTTON, CHECKBOX, DIVISIONS, FULL_WIDTH_DISTANCE,  # noqa: E402
                    FULL_WIDTH_DIVISIONS, HEIGHT, LABEL3, OK_BUTTON, OVER_BUTTONS, OVER_DISTANCES,
                    STORED, WIDTH, CommandWindow, SeenOnBothBuilds, batch, edit, options_clicks,
                    radio, sample, unless_flat)

NAME = "^Varulo - "  # the caption; xdotool matches names as regular expressions

X = None


def setUpModule():
    global X
    missing = xvfb.missing_tools()
    if missing:
        raise unittest.SkipTest("the window tests need " + ", ".join(missing) +
                                " (scripts/install-deps.sh installs them)")
    if not os.path.isfile(varulo.executable("varulo")):
        raise unittest.SkipTest("no FLTK window in this build: " + varulo.executable("varulo") +
                                " is missing (Windows build, or libfltk.a not found)")
    X = xvfb.Display()
    X.bind_characters(FULL_WIDTH_DISTANCE + FULL_WIDTH_DIVISIONS)


def tearDownModule():
    if X is not None:
        X.close()


class Window(CommandWindow):
    """One run of varulo, its window found."""

    def __init__(self, exchange, settings, display=None, env=None):
        self.display = display or X
        super().__init__("varulo", exchange, settings, dict(self.display.env(), **(env or {})))

    def find(self):
        self.id = self.display.wait_for_windows(NAME, alive=self.proc)[0]

    # The user's moves, in client-area points.
    def click(self, point):
        self.display.click(self.id, *point)

    def point(self, point):
        self.display.point(self.id, *point)

    def key(self, *keys):
        self.display.key(*keys)

    def focus(self):
        self.display.xdotool("windowfocus", "--sync", self.id)

    def hold(self, key):
        self.display.xdotool("keydown", key)

    def release(self, key):
        self.display.xdotool("keyup", key)

    def tap(self, key, seconds):
        self.display.xdotool("keydown", key, "sleep", seconds, "keyup", key)

    # Without a window manager Alt+F4 is no close; with one, it sends what
    # close_request sends.
    CLOSES = [("the window manager's close", lambda w: w.display.close_request(w.id))]

    def message_box(self):
        windows = self.display.wait_for_windows(NAME, count=2, alive=self.proc)
        (box,) = [m for m in windows if m != self.id]
        return box

    def assert_modal(self, test, box):
        """The box says so to a window manager: transient for the window,
        and modal."""
        hints = self.display.properties(box)
        test.assertIn("WM_TRANSIENT_FOR(WINDOW): window id # " + hex(self.id), hints)
        test.assertIn("_NET_WM_STATE_MODAL", hints)

    def dismiss(self, box):
        g = self.display.geometry(box)
        self.display.point(box, g.width // 2, g.height // 2)
        self.display.key("Return")
        self.display.wait_gone(box, NAME)

    def windows(self):
        return self.display.windows(NAME)

    def geometry(self, window):
        return self.display.geometry(window)

    def retype(self, point, text):
        self.click(point)
        self.display.key("ctrl+a")
        self.display.type(text)

    def grab(self, area):
        """The pixels of an area of the client area, now."""
        return self.display.pixels(self.id, *area)

    def drawn(self, area):
        """The pixels of an area once something has been drawn there."""
        return xvfb.wait_until(lambda: unless_flat(self.grab(area)), 30, f"something drawn at {area}")


class Answers(unittest.TestCase):
    """Each way of answering the dialog: accepting writes what the batch
    command writes; refusing leaves the exchange file as it was."""

    # description, the user's moves, accepted
    CASES = [
        ("Enter, the pointer over the distances",
         lambda w: (w.point(OVER_DISTANCES), X.key("Return")), True),
        ("Enter in an edit box", lambda w: (w.click(edit(2)), X.key("Return")), True),
        ("keypad Enter, the pointer over the buttons",
         lambda w: (w.point(OVER_BUTTONS), X.key("KP_Enter")), True),
        ("a click on OK", lambda w: w.click(OK_BUTTON), True),
        ("Alt+Y in an edit box", lambda w: (w.click(edit(5)), X.key("alt+y")), True),
        ("Y on the selected radio button", lambda w: (w.click(radio(2)), X.key("y")), True),
        ("Escape", lambda w: (w.point(OVER_DISTANCES), X.key("Escape")), False),
        ("Escape in an edit box", lambda w: (w.click(edit(2)), X.key("Escape")), False),
        ("Alt+N in an edit box", lambda w: (w.click(edit(2)), X.key("alt+n")), False),
        ("N on a check box", lambda w: (w.click(CHECKBOX[1]), X.key("n")), False),
        ("a click on Cancel", lambda w: w.click(CANCEL_BUTTON), False),
        ("Tab from the division count to Cancel, Enter",
         lambda w: (w.click(DIVISIONS), X.key("Tab", "Tab", "Return")), False),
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
                else:
                    self.assertEqual(status, 1)
                    self.assertEqual(w.exchange(), drawing)
                    self.assertEqual(w.settings(), stored)


class Choices(unittest.TestCase):
    """A distance typed into a slot, its radio button and the options picked:
    the window writes what the batch command writes with those choices
    stored."""

    # drawing, slot, distance typed, options wanted, division count typed
    CASES = [
        ("demo-utf8.txt", 7, "2.5", {2, 3}, "12"),
        ("demo-cp932.txt", 14, "-1.25", {1}, None),
        ("demo-utf8.txt", 20, "1e1", {1, 3}, "2"),  # a count out of range becomes 72
    ]

    def test_choices(self):
        stored_cb = [STORED.get(f"cb{i}", 0) == 1 for i in (1, 2, 3)]
        stored = varulo.settings_bytes(varulo.default_settings(**STORED))
        for name, k, distance, wanted, divisions in self.CASES:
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
                    w.click(radio(k))
                    for point in options_clicks(stored_cb, wanted):
                        w.click(point)
                    if divisions is not None:
                        w.retype(DIVISIONS, divisions)
                    w.point(OVER_DISTANCES)
                    X.key("Return")
                    self.assertEqual(w.end(), 0)
                    self.assertEqual(w.exchange(), written)
                    self.assertEqual(w.settings(), saved)


class Seen(SeenOnBothBuilds, unittest.TestCase):
    Window = Window


class Placement(unittest.TestCase):
    """The stored position is the frame's, the window's left and top edge.
    Without a window manager nothing decorates a window: the frame is the
    client area itself, 306 x 392 at the stored position while it fits on
    the screen (1024 x 768), else moved the shortest way onto it; the
    position where the window stood is saved."""

    # stored (left, top), where the client area stands
    CASES = [
        ((80, 60), (80, 60)),
        ((0, 0), (0, 0)),
        ((1024 - WIDTH, 768 - HEIGHT), (1024 - WIDTH, 768 - HEIGHT)),
        ((5000, 4000), (1024 - WIDTH, 768 - HEIGHT)),
        ((-400, 300), (0, 300)),
        ((300, -50), (300, 0)),
    ]

    def test_client_area(self):
        drawing = sample("demo-utf8.txt")
        for (left, top), (x, y) in self.CASES:
            with self.subTest(stored=(left, top)):
                stored = dict(STORED, left=left, top=top)
                with Window(drawing, varulo.settings_bytes(varulo.default_settings(**stored))) as w:
                    at = wait_for_client_area(X, w.id, x, y)
                    self.assertEqual((at.width, at.height), (WIDTH, HEIGHT))
                    hints = X.properties(w.id)
                    for size in ("minimum", "maximum"):  # fixed size
                        self.assertIn(f"program specified {size} size: {WIDTH} by {HEIGHT}", hints)
                    w.point(OVER_DISTANCES)
                    X.key("Escape")
                    self.assertEqual(w.end(), 1)
                    saved = dict(STORED, left=x, top=y)
                    self.assertEqual(w.settings(), varulo.settings_bytes(varulo.default_settings(**saved)))

    def test_frame_reported_by_a_window_manager(self):
        """Under a window manager the frame is what it reports on the window
        (_NET_FRAME_EXTENTS): left 4, right 4, top 24, bottom 4 here, played
        by the test on a display of its own. Until the report the window is
        placed in the frame that FLTK assumes (left 1, top 20), then moved
        by the difference; the frame's position is saved."""
        drawing = sample("demo-utf8.txt")
        with xvfb.Display() as wm:
            root = wm.run("xwininfo", "-root").decode()
            root_id = re.search(r"Window id: (0x[0-9a-f]+)", root).group(1)
            wm.run("xprop", "-root", "-f", "_NET_SUPPORTING_WM_CHECK", "32x", "-set",
                   "_NET_SUPPORTING_WM_CHECK", root_id)
            for (left, top), guessed, framed in (((80, 60), (81, 80), (84, 84)), ((0, 0), (1, 20), (4, 24))):
                with self.subTest(stored=(left, top)):
                    stored = dict(STORED, left=left, top=top)
                    with Window(drawing, varulo.settings_bytes(varulo.default_settings(**stored)),
                                display=wm) as w:
                        wait_for_client_area(wm, w.id, *guessed)
                        wm.run("xprop", "-id", str(w.id), "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                               "_NET_FRAME_EXTENTS", "4, 4, 24, 4")
                        wait_for_client_area(wm, w.id, *framed)
                        w.click(CANCEL_BUTTON)
                        self.assertEqual(w.end(), 1)
                        self.assertEqual(w.settings(), varulo.settings_bytes(varulo.default_settings(**stored)))


class UnderAWindowManager(unittest.TestCase):
    def test_no_maximise_and_no_resize(self):
        """A real window manager (Openbox, on a display of its own) offers
        the fixed-size window no maximise and no resize, but its minimise
        and its close: what it allows is in _NET_WM_ALLOWED_ACTIONS."""
        if shutil.which("openbox") is None:
            self.skipTest("openbox is missing (scripts/install-deps.sh installs it)")
        home = tempfile.mkdtemp(prefix="varulo-wm-")  # the manager writes its log there
        try:
            with xvfb.Display() as wm:
                manager = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, HOME=home, **wm.env()),
                                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                try:
                    wm.wait_for_window_manager()
                    with Window(sample("demo-utf8.txt"), None, display=wm) as w:
                        def allowed():
                            m = re.search(r"_NET_WM_ALLOWED_ACTIONS\(ATOM\) = (.*)", wm.properties(w.id))
                            return m and set(m.group(1).split(", "))
                        actions = xvfb.wait_until(allowed, 30, "the actions the manager allows")
                        for action in ("MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"):
                            self.assertNotIn("_NET_WM_ACTION_" + action, actions)
                        for action in ("MINIMIZE", "CLOSE", "MOVE"):
                            self.assertIn("_NET_WM_ACTION_" + action, actions)
                        w.click(CANCEL_BUTTON)
                        self.assertEqual(w.end(), 1)
                finally:
                    manager.terminate()
                    manager.wait(timeout=10)
        finally:
            shutil.rmtree(home, ignore_errors=True)


def wait_for_client_area(display, window, x, y):
    """The client area's geometry once it stands at (x, y)."""
    def there():
        g = display.geometry(window)
        return g if (g.x, g.y) == (x, y) else None
    return xvfb.wait_until(there, 30, f"the client area at ({x}, {y})")


class Glyphs(unittest.TestCase):
    def test_japanese_is_drawn_with_glyphs(self):
        """Label3 says 実寸 or 図寸: drawn as boxes, or not at all, the two
        hints would be the same pixels. The window with the demo drawing and
        settings is kept as a picture in the build folder (for
        docs/window-linux.png)."""
        stored = sample("demo.dat")
        demo = sample("demo-utf8.txt")
        hints = []
        for drawing in (demo, demo[:3] + b"bz\r\n" + demo[3:]):
            with Window(drawing, stored) as w:
                hints.append(w.drawn(LABEL3))
                if drawing is demo:
                    w.drawn((0, 0, WIDTH, HEIGHT))
                    X.picture(w.id, os.path.join(os.environ.get("VARULO_BIN", "build"), "window-linux.png"))
                w.point(OVER_DISTANCES)
                X.key("Escape")
                self.assertEqual(w.end(), 1)
        self.assertNotEqual(hints[0], hints[1])


class Caption(unittest.TestCase):
    def test_every_name_property_holds_the_caption(self):
        """_NET_WM_NAME holds the caption in UTF-8; the older WM_NAME and
        WM_ICON_NAME hold it as compound text (or, where it cannot be
        converted, plain ASCII), never UTF-8 bytes typed as Latin-1."""
        caption = "Varulo - 円楕円の複線を作図"

        def readable(name):
            # The window is found once mapped; its names may follow a moment later.
            kind, text = X.text_property(w.id, name)
            if kind == "STRING":
                return text.isascii() and caption.startswith(text) and text
            return kind == "COMPOUND_TEXT" and text == caption and text

        with Window(sample("demo-utf8.txt"), None) as w:
            self.assertEqual(X.text_property(w.id, "_NET_WM_NAME"), ("UTF8_STRING", caption))
            for name in ("WM_NAME", "WM_ICON_NAME"):
                xvfb.wait_until(lambda: readable(name), 30, f"{name} in compound text or ASCII")
            w.point(OVER_DISTANCES)
            X.key("Escape")
            self.assertEqual(w.end(), 1)


# The calls that create, write, rename or remove a file or folder.
WRITING_CALLS = ("open,openat,creat,mkdir,mkdirat,unlink,unlinkat,rename,renameat,renameat2,rmdir,"
                 "link,linkat,symlink,symlinkat,truncate,chmod,fchmodat,utimensat")
WRITING_OPEN = re.compile(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC")


class TracedWindow(Window):
    """A run of varulo under strace, which records every call of
    WRITING_CALLS into a file of its own (outside the command's folder)."""

    def start(self, env):
        self.trace_dir = tempfile.mkdtemp(prefix="varulo-trace-")
        self.trace = os.path.join(self.trace_dir, "trace")
        command = ["strace", "-f", "-qq", "-o", self.trace, "-e", "trace=" + WRITING_CALLS,
                   self.folder.exe]
        return subprocess.Popen(command, cwd=tempfile.gettempdir(), env=self.folder.environment(env),
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def close(self):
        super().close()
        shutil.rmtree(self.trace_dir, ignore_errors=True)

    def written_outside(self):
        """The paths outside the command's folder that a call tried to
        create, write, rename or remove."""
        inside = self.folder.path + os.sep
        outside = []
        with open(self.trace, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = re.match(r"\d+ +(\w+)\((.*)", line)
                if not m:
                    continue
                call, args = m.groups()
                if call in ("open", "openat") and not WRITING_OPEN.search(args):
                    continue
                outside += [p for p in re.findall(r'"([^"]*)"', args) if not p.startswith(inside)]
        return outside


class NothingOutsideItsFolder(unittest.TestCase):
    def test_an_empty_home_stays_empty(self):
        """A run with its message box and a pass writes nothing outside its
        folder: an empty home folder stays empty (FLTK would keep its
        preferences there, and under /etc as root), and no call anywhere
        else creates, writes, renames or removes anything."""
        if shutil.which("strace") is None:
            self.skipTest("strace is missing (scripts/install-deps.sh installs it)")
        if subprocess.run(["strace", "-f", "-qq", "-o", os.devnull, "true"], capture_output=True).returncode:
            self.skipTest("strace cannot trace here")
        home = tempfile.mkdtemp(prefix="varulo-home-")
        # No leak check under strace: LeakSanitizer cannot work under ptrace.
        env = {"HOME": home, "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"}
        try:
            stored = varulo.settings_bytes(varulo.default_settings(rm=3, r2=2.5))
            with TracedWindow(sample("demo-utf8.txt"), stored, env=env) as w:
                w.point(OVER_DISTANCES)
                X.key("Return")  # slot 3 holds 0: the message box
                w.dismiss(w.message_box())
                w.click(radio(2))
                w.point(OVER_DISTANCES)
                X.key("Return")
                self.assertEqual(w.end(timeout=60), 0)
                self.assertEqual(w.written_outside(), [])
            self.assertEqual(os.listdir(home), [])
        finally:
            shutil.rmtree(home, ignore_errors=True)


class NoDisplay(unittest.TestCase):
    def test_fails_cleanly(self):
        drawing = sample("demo-utf8.txt")
        for display in ("", ":987654"):
            with self.subTest(display=display):
                with varulo.Folder("varulo", exchange=drawing) as f:
                    result = f.run(timeout=60, env={"DISPLAY": display})
                    self.assertNotEqual(result.status, 0)
                    self.assertIn("ディスプレイ", result.stderr_text())
                    self.assertEqual(result.files, {varulo.EXCHANGE: drawing})


if __name__ == "__main__":
    unittest.main()
