"""What the window tests of both builds share: the dialog's fixed layout,
the stored choices they start from, one run of a window command with its
standard error collected line by line, the command held as it finishes its
write, and what varulo-batch writes for the same drawing and choices."""

import os
import re
import signal
import threading
import time
import unittest

import varulo
import xvfb

WIDTH, HEIGHT = 306, 392

# Points of the client area, from the window's fixed layout.
OK_BUTTON = (46, 372)
CANCEL_BUTTON = (165, 372)
OVER_DISTANCES = (150, 10)  # on Label2, inside Panel1
OVER_BUTTONS = (270, 372)   # inside Panel2, beside the buttons
CHECKBOX = {1: (16, 296), 2: (176, 296), 3: (16, 320)}
DIVISIONS = (248, 319)
LABEL3 = (0, 20, 306, 16)
LABELM = (0, 335, 306, 16)
MONEY_GREEN = bytes((192, 220, 192))

# Numbers as typed with a Japanese input method on: a distance (-1.25)
# and a division count (12). The window tests' display has keys for their
# characters (xvfb.Display.bind_characters).
FULL_WIDTH_DISTANCE = "－１．２５"
FULL_WIDTH_DIVISIONS = "１２"

# The settings the tests start from.
STORED = dict(left=80, top=60, rm=2, r2=1.5, r7=9, r14=3, cb2=1)


def slot(k):
    column, row = divmod(k - 1, 10)
    return 8 + 160 * column, 40 + 24 * row


def radio(k):
    x, y = slot(k)
    return x + 8, y + 8


def edit(k):
    x, y = slot(k)
    return x + 80, y + 10


def radio_mark(k):
    """Inside the circle of slot k's radio button: its dot, or none."""
    x, y = slot(k)
    return x + 3, y + 4, 9, 9


def first_character(k):
    """Where the first character of slot k's edit box stands: inside the
    box (x 40 of the column), under the right end of the radio button's
    rectangle (41 wide from x 8), before the second character."""
    x, y = slot(k)
    return x + 34, y + 4, 8, 14


# Slots 1 and 3 hold the same first character, slot 2 another.
FIRST_CHARACTERS = dict(rm=1, r1=1.5, r2=2.5, r3=1.5)


def show_whole_boxes(w, timeout=30):
    """Clicks slot 2's radio button, then slot 1's, each waited for in the
    pictures, so that both are repainted over their edit boxes; then waits
    until the boxes of slots 1 and 3 ("1.5") show one first character and
    slot 2's ("2.5") another. w clicks, points and grabs pixels of the
    client area. An edit box that its radio button paints over shows no
    first character: both would be blank alike."""
    w.point(OVER_BUTTONS)
    marks = lambda: (w.grab(radio_mark(1)), w.grab(radio_mark(2)))
    last = [None]

    def settled():
        now = marks()
        agreed = now == last[0] and unless_flat(now[0]) and now[0] != now[1]
        last[0] = now
        return now if agreed else None

    checked, unchecked = xvfb.wait_until(settled, timeout, "the radio buttons painted")
    w.click(radio(2))
    xvfb.wait_until(lambda: w.grab(radio_mark(1)) == unchecked, timeout, "slot 1 unchecked")
    w.click(radio(1))
    xvfb.wait_until(lambda: w.grab(radio_mark(2)) == unchecked, timeout, "slot 2 unchecked")
    w.point(OVER_BUTTONS)

    def whole():
        one, two, three = (w.grab(first_character(k)) for k in (1, 2, 3))
        return unless_flat(one) and unless_flat(two) and one == three and one != two

    xvfb.wait_until(whole, timeout, "the first characters 1, 2, 1 in slots 1 to 3")


def options_clicks(stored, wanted):
    """The check boxes to click to go from the stored options to those wanted."""
    return [CHECKBOX[i] for i in (1, 2, 3) if stored[i - 1] != (i in wanted)]


def sample(name):
    with open(os.path.join(varulo.source_dir(), "samples", name), "rb") as f:
        return f.read()


def unless_flat(pixels):
    """The pixels, or None while they are all of one colour."""
    return pixels if len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3))) > 1 else None


def ink_span(pixels, width):
    """How many columns a text takes in a picture of a label on money green:
    from the first column that holds anything else to the last (0 for
    none)."""
    rows = len(pixels) // (3 * width)
    inked = [x for x in range(width)
             if any(pixels[3 * (y * width + x):3 * (y * width + x) + 3] != MONEY_GREEN for y in range(rows))]
    return inked[-1] - inked[0] + 1 if inked else 0


ARCS_HEADER = ["lg0", "ly0", "lc2", "lt1"]


def ink_rows(pixels, width):
    """The first and the last row that hold anything but money green in a
    picture of a label (None for none)."""
    rows = len(pixels) // (3 * width)
    inked = [y for y in range(rows)
             if any(pixels[3 * (y * width + x):3 * (y * width + x) + 3] != MONEY_GREEN for x in range(width))]
    return (inked[0], inked[-1]) if inked else None


def arcs_drawing(arcs):
    """A drawing of elliptic arcs, each divided into as many lines as the
    stored division count asks."""
    lines = ARCS_HEADER + [f"ci {3 * i} {2 * i} 100 0 90 0.5 {i}" for i in range(arcs)]
    return "".join(line + "\r\n" for line in lines).encode()


# A long pass: elliptic arcs divided into 10000 lines each.
LONG_PASS = varulo.settings_bytes(varulo.default_settings(r1=5, cb3=1, sep=10000))


class HeldAtWrite:
    """Stops a command (SIGSTOP) the moment it has painted its last status
    text (which it then prints on standard error), that is while it writes
    the rest of its output and puts the exchange file in place: the file's
    new copy stands beside it until then. Lets it go on (SIGCONT) when
    closed."""

    NAME = varulo.EXCHANGE + ".new"
    # What the command painted reaches the screen a moment after it says
    # so: Wine sends a window's pixels to the X server on its own time.
    SHOWN = 0.03

    def __init__(self, window, last):
        self.window = window
        self.last = last
        self.held = threading.Event()
        self.done = False
        self.watcher = threading.Thread(target=self._watch, daemon=True)
        self.watcher.start()

    def _watch(self):
        w = self.window
        with w.changed:
            while not self.done and self.last not in w.lines:
                w.changed.wait(0.2)
        if self.done:
            return
        time.sleep(self.SHOWN)
        os.kill(w.proc.pid, signal.SIGSTOP)
        self.held.set()

    def wait(self, timeout):
        if not self.held.wait(timeout):
            raise AssertionError(f"{self.last} was not shown within {timeout}s")

    def writing(self):
        """Whether the command is still in its write: the new copy is there."""
        return os.path.exists(os.path.join(self.window.folder.path, self.NAME))

    def close(self):
        self.done = True
        with self.window.changed:
            self.window.changed.notify_all()
        self.watcher.join(timeout=10)
        if self.held.is_set():
            os.kill(self.window.proc.pid, signal.SIGCONT)


def label_while_writing(w, answer, last, timeout=120):
    """Answers the dialog (answer(w)), holds the command once it has shown
    its last status text `last` and returns the status label's pixels then,
    if the exchange file is not yet in place, once two pictures in a row
    agree (the X server may still be drawing what the command sent before
    it stopped). None when the command was held too late, its write already
    done."""
    held = HeldAtWrite(w, last)
    try:
        answer(w)
        held.wait(timeout)
        if not held.writing():
            return None
        last_picture = [None]

        def settled():
            now = w.grab(LABELM)
            agreed = now == last_picture[0]
            last_picture[0] = now
            return now if agreed else None

        return xvfb.wait_until(settled, 30, "the status label to settle")
    finally:
        held.close()


def held_still(w, act):
    """act(w) while the command is stopped (SIGSTOP), then lets it go on."""
    os.kill(w.proc.pid, signal.SIGSTOP)
    try:
        act(w)
    finally:
        os.kill(w.proc.pid, signal.SIGCONT)


def batch(exchange, settings):
    """What varulo-batch writes for the same drawing and choices: its exit
    status, the exchange file and the settings file."""
    with varulo.Folder("varulo-batch", exchange=exchange, settings=settings) as f:
        result = f.run(timeout=120)
        return result.status, result.exchange, f.read(varulo.settings_name("varulo-batch"))


class CommandWindow:
    """One run of a window command in a folder of its own, its standard
    error collected line by line. A subclass finds the window (find) and
    plays the user's moves on it."""

    END_TIMEOUT = 20

    def __init__(self, program, exchange, settings, env):
        self.program = program
        self.folder = varulo.Folder(program, exchange=exchange, settings=settings)
        self.proc = self.start(env)
        self.lines = []
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        try:
            self.find()
        except BaseException:
            self.close()
            raise

    def find(self):
        raise NotImplementedError

    def start(self, env):
        """Starts the command (a subclass may start it otherwise)."""
        return self.folder.start(env=env)

    def _read(self):
        for raw in self.proc.stderr:
            with self.changed:
                self.lines.append(raw.decode("utf-8", errors="replace").rstrip("\r\n"))
                self.changed.notify_all()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.reader.join(timeout=10)
        self.proc.stdout.close()
        self.proc.stderr.close()
        self.folder.cleanup()

    def wait_line(self, pattern, timeout=60):
        """The first line of standard error that matches."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for line in self.lines:
                    m = re.search(pattern, line)
                    if m:
                        return m
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None and not self.reader.is_alive():
                    raise AssertionError(f"no line matching {pattern!r} in {self.lines[-5:]}")
                self.changed.wait(min(left, 0.5))

    def end(self, timeout=None):
        """Waits for the command to end; its exit status."""
        status = self.proc.wait(timeout=timeout or self.END_TIMEOUT)
        self.reader.join(timeout=10)
        return status

    def file(self, name):
        return self.folder.read(name)

    def exchange(self):
        return self.file(varulo.EXCHANGE)

    def settings(self):
        return self.file(varulo.settings_name(self.program))


# The settings the key table starts from: slot 7 selected, its neighbours
# and the ends of both columns hold distances.
STORED_FOR_KEYS = dict(rm=7, r1=1, r6=6, r7=7, r8=8, r10=10, r11=11, r20=20)


class SeenOnBothBuilds:
    """The window as its user sees it, checked alike on both builds: a
    unittest.TestCase mixin. Window runs the command with its window found;
    the runs point, click, retype, grab pixels, give the window the keyboard
    (focus) and press keys (key, hold, release, tap: held for so many
    seconds) in the client area. Window.CLOSES are the ways to close it,
    (description, close(w)). The message box: message_box() waits for it,
    assert_modal(test, box) checks that it is modal as its build makes it,
    dismiss(box) presses its OK by the keyboard and waits until it has
    gone; windows() are those with the caption, geometry(window) where one
    stands."""

    Window = None

    # What the keys do, from the start: description, stored settings
    # changed, the keys, then Enter (OK); what the settings file holds
    # afterwards changed. The keyboard starts on the selected slot's radio
    # button; the twenty radio buttons are one tab stop, the selected one;
    # the arrow keys select the next or previous slot, wrapping, and move
    # nothing else.
    KEYS = [
        ("a key typed at once changes no distance", {}, ["4"], {}),
        ("Tab goes to the slot's own box, its text selected", {}, ["Tab", "4"], {"r7": 4}),
        ("Tab again skips the next slot's radio button", {}, ["Tab", "Tab", "4"], {"r8": 4}),
        ("Shift+Tab goes to the box before", {}, ["shift+Tab", "4"], {"r6": 4}),
        ("Tab from the box before comes back to the radio button", {},
         ["shift+Tab", "Tab", "Down"], {"rm": 8}),
        ("27 Tabs come round to the radio button", {}, ["Tab"] * 27 + ["Down"], {"rm": 8}),
        ("Down selects the next slot", {}, ["Down"], {"rm": 8}),
        ("Up selects the slot before", {}, ["Up"], {"rm": 6}),
        ("Down from slot 10 goes on to slot 11", {"rm": 10}, ["Down"], {"rm": 11}),
        ("Right from slot 20 wraps to slot 1", {"rm": 20}, ["Right"], {"rm": 1}),
        ("Left from slot 1 wraps to slot 20", {"rm": 1}, ["Left"], {"rm": 20}),
        ("Tab after an arrow goes to the new slot's box", {}, ["Down", "Tab", "4"], {"rm": 8, "r8": 4}),
        ("an arrow on a check box moves nothing", {}, ["Tab"] * 15 + ["Down", "space"], {"cb1": 1}),
    ]

    def test_keys(self):
        drawing = sample("demo-utf8.txt")
        for description, stored, keys, changed in self.KEYS:
            start = dict(STORED_FOR_KEYS, **stored)
            with self.subTest(description), self.Window(drawing, varulo.settings_bytes(
                    varulo.default_settings(**start))) as w:
                w.point(OVER_DISTANCES)
                w.focus()
                w.key(*keys, "Return")
                self.assertEqual(w.end(), 0)
                expected = varulo.settings_bytes(varulo.default_settings(**dict(start, **changed)))
                self.assertEqual(w.settings().split(b"\r\n"), expected.split(b"\r\n"))

    def test_edit_boxes_lie_over_their_radio_buttons(self):
        """Each radio button's blank caption runs under its edit box: the
        box shows its first character however often the radio button is
        repainted."""
        stored = varulo.settings_bytes(varulo.default_settings(**FIRST_CHARACTERS))
        with self.Window(sample("demo-utf8.txt"), stored) as w:
            show_whole_boxes(w)
            w.point(OVER_DISTANCES)
            w.key("Escape")
            self.assertEqual(w.end(), 1)

    def test_a_long_value_shows_its_start(self):
        """A value longer than its box shows from its first character on:
        1.23456789012346E17 begins like 1.5, not with the 6 of its end."""
        stored = varulo.settings_bytes(varulo.default_settings(r1=1.5, r4="1.23456789012346E17"))
        with self.Window(sample("demo-utf8.txt"), stored) as w:
            def alike():
                one, four = w.grab(first_character(1)), w.grab(first_character(4))
                return unless_flat(one) and one == four
            xvfb.wait_until(alike, 30, "slot 4 to show the first character of slot 1")
            w.point(OVER_DISTANCES)
            w.key("Escape")
            self.assertEqual(w.end(), 1)

    def test_done_and_aborted_are_shown_while_writing(self):
        """The last status text, "完了" or "中断", is painted before the
        exchange file is written: held as it finishes a large write, the
        window shows two characters in the status label, not the last
        count. They are drawn whole: a row of the label's own green above
        and below them (the legs of 完 reached its bottom edge, cut)."""
        def ok(w):
            w.point(OVER_DISTANCES)
            w.key("Return")

        def escape(w):
            ok(w)
            w.wait_line(r"円弧楕円データ処理中です\((\d{3}|[3-9]\d)/300\)")
            w.hold("Escape")

        done = self._label_while_writing(60, ok, "完了")
        aborted = self._label_while_writing(300, escape, "中断")
        for pixels in (done, aborted):
            self.assertTrue(0 < ink_span(pixels, LABELM[2]) <= 40,
                            f"the label holds {ink_span(pixels, LABELM[2])} columns of text, not two characters")
            first, last = ink_rows(pixels, LABELM[2])
            self.assertTrue(0 < first and last < LABELM[3] - 1,
                            f"the text takes rows {first} to {last} of the label's {LABELM[3]}: cut")
        self.assertNotEqual(done, aborted)

    def _label_while_writing(self, arcs, answer, last):
        stored = LONG_PASS
        # Held too late, its write already done, a run tells nothing: once
        # in a great while under load, so a few runs are allowed.
        for attempt in range(3):
            with self.Window(arcs_drawing(arcs), stored) as w:
                try:
                    pixels = label_while_writing(w, answer, last)
                    status = w.end(timeout=120)
                finally:
                    w.release("Escape")
                self.assertEqual(status, 0)
                self.assertEqual(w.lines[-1], last)
            if pixels is not None:
                return pixels
        self.fail("the command was held only after its write, three times")

    def test_zero_distance_is_refused_with_a_message_box(self):
        """OK with the selected slot at 0: a beep and a message box over
        the window, which stays open while the box is up (Window.
        assert_modal) and after it; what OK took is kept by the Cancel
        that follows."""
        drawing = sample("demo-utf8.txt")
        stored = varulo.settings_bytes(varulo.default_settings(**STORED))
        with self.Window(drawing, stored) as w:
            w.retype(edit(5), "4.5")
            w.click(CHECKBOX[3])
            w.click(radio(3))  # slot 3 holds 0
            w.point(OVER_DISTANCES)
            w.key("Return")
            box = w.message_box()
            main, shown = w.geometry(w.id), w.geometry(box)
            cx, cy = shown.centre()
            self.assertTrue(main.x <= cx <= main.x + main.width and main.y <= cy <= main.y + main.height,
                            f"message box {shown} not over the window {main}")
            w.assert_modal(self, box)
            w.dismiss(box)
            self.assertIsNone(w.proc.poll(), "the window closed with the message")
            self.assertEqual(w.windows(), [w.id])
            w.point(OVER_DISTANCES)
            w.key("Escape")
            self.assertEqual(w.end(), 1)
            self.assertEqual(w.exchange(), drawing)
            attempt = dict(STORED, rm=3, r5=4.5, cb3=1)
            self.assertEqual(w.settings(), varulo.settings_bytes(varulo.default_settings(**attempt)))

    # A pass over ARCS elliptic arcs, stopped once it has done a few.
    ARCS = 300

    def test_escape_held_stops_the_pass(self):
        self._stop_pass(lambda w: w.hold("Escape"))

    def test_an_escape_tap_stops_the_pass(self):
        """Escape pressed for a tenth of a second, as a quick user does;
        also while the command is held still for the whole tap (stopped, as
        a pass that is busy elsewhere for longer than a tap, with a large
        write or on a loaded machine, does not poll)."""
        tap = lambda w: w.tap("Escape", 0.1)
        for description, stop in (("tapped", tap), ("tapped while held still", lambda w: held_still(w, tap))):
            with self.subTest(description):
                self._stop_pass(stop)

    def test_closing_the_window_stops_the_pass(self):
        """Closing the window during a pass (each way that the build's
        window can be closed) stops it as Escape does."""
        for description, close in self.Window.CLOSES:
            with self.subTest(description):
                self._stop_pass(close)

    def _stop_pass(self, stop):
        """OK, then stop(w) once a few arcs are done: the pass stops, says
        "中断", and what it had generated is written: the batch command's
        output for the arcs it reached, the arc that it was dividing cut
        short by the closing line."""
        with self.Window(arcs_drawing(self.ARCS), LONG_PASS) as w:
            w.point(OVER_DISTANCES)
            w.key("Return")
            w.wait_line(r"円弧楕円データ処理中です\(([3-9]|\d\d+)/%d\)" % self.ARCS)
            try:
                stop(w)
                status = w.end(timeout=120)
            finally:
                w.release("Escape")
            self.assertEqual(status, 0)
            self.assertEqual(w.lines[-1], "中断")
            aborted = w.exchange().split(b"\r\n")[:-1]

        per_arc = len(batch(arcs_drawing(1), LONG_PASS)[1].split(b"\r\n")) - 1 - len(ARCS_HEADER)
        reached, cut = divmod(len(aborted) - len(ARCS_HEADER), per_arc)
        self.assertLess(reached, self.ARCS - 1, "the pass ran to its end")
        full = batch(arcs_drawing(reached + (cut > 0)), LONG_PASS)[1].split(b"\r\n")[:-1]
        if cut == 0:
            self.assertEqual(aborted, full)
            return
        self.assertEqual(aborted[:-1], full[:len(aborted) - 1])
        # The closing line starts at the last vertex reached.
        self.assertEqual(aborted[-1].split()[:2], full[len(aborted) - 1].split()[:2])
        self.assertLess(len(aborted), len(full))

    def test_full_width_numbers_are_read_as_meant(self):
        """A distance and a division count typed in full width, as with a
        Japanese input method on: the window draws what the batch command
        draws with the same numbers in ASCII, and keeps the value."""
        stored = varulo.settings_bytes(varulo.default_settings(**STORED))
        drawing = sample("demo-utf8.txt")
        chosen = dict(STORED, rm=9, r9=-1.25, cb3=1, sep=12)
        status, written, saved = batch(drawing, varulo.settings_bytes(varulo.default_settings(**chosen)))
        self.assertEqual(status, 0)
        with self.Window(drawing, stored) as w:
            w.retype(edit(9), FULL_WIDTH_DISTANCE)
            w.click(radio(9))
            w.click(CHECKBOX[3])
            w.retype(DIVISIONS, FULL_WIDTH_DIVISIONS)
            w.point(OVER_DISTANCES)
            w.key("Return")
            self.assertEqual(w.end(), 0)
            self.assertEqual(w.exchange(), written)
            self.assertEqual(w.settings(), saved)


class WindowOfEitherBuild(unittest.TestCase):
    """A test of the window of whichever build runs it (the Linux window
    under Xvfb, Varulo.exe under Wine) on a display of the class's own: its
    window found and clicked in its client area, and keys pressed in it or
    in a message box of its."""

    @classmethod
    def setUpClass(cls):
        import wine
        missing = xvfb.missing_tools()
        if missing:
            raise unittest.SkipTest("needs " + ", ".join(missing))
        cls.program = "Varulo" if varulo.emulator() else "varulo"
        if not os.path.isfile(varulo.executable(cls.program)):
            raise unittest.SkipTest("no window in this build")
        cls.wine = wine
        cls.display = xvfb.Display(1024, 768)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def window(self, drawing, settings):
        display, wine, emulated = self.display, self.wine, bool(varulo.emulator())

        class Window(CommandWindow):
            END_TIMEOUT = 60

            def find(self):
                self.id = display.wait_for_windows("^Varulo - ", alive=self.proc)[0]
                self.area = (wine.client_area(display, self.id, (WIDTH, HEIGHT)) if emulated
                             else None)

            def click(self, point):
                if emulated:
                    wine.click(display, self.area, *point)
                else:
                    display.click(self.id, *point)

        return Window(self.program, drawing, settings, display.env())

    def press(self, window, key):
        if varulo.emulator():
            self.wine.key(self.display, window, key)
        else:
            box = self.display.geometry(window)
            self.display.point(window, box.width // 2, box.height // 2)
            self.display.key(key)
