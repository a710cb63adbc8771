"""A private X server for tests that drive real windows.

Xvfb picks a free display number itself (-displayfd), so tests that run at
the same time never share a server. xdotool plays the user, xwininfo
and xprop measure windows, ImageMagick's import takes pictures, and the window
manager's close request (there is no window manager) is sent through Xlib.

    with Display() as x:
        proc = folder.start(env=x.env())
        window = x.wait_for_windows("^Varulo - ")[0]
        x.click(window, 46, 372)
"""

import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import subprocess
import time

TOOLS = ("Xvfb", "xdotool", "xwininfo", "xprop", "import")


def missing_tools():
    return [t for t in TOOLS if shutil.which(t) is None]


class Geometry:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2


class Display:
    """An Xvfb server of one screen; its number is chosen by the server."""

    def __init__(self, width=1024, height=768, timeout=20):
        self.width, self.height = width, height
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
             "-screen", "0", f"{width}x{height}x24"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, preexec_fn=_end_with_parent)
        os.close(write_end)
        try:
            self.name = ":" + self._read_number(read_end, timeout)
        except Exception:
            self.close()
            raise
        finally:
            os.close(read_end)

    def _read_number(self, fd, timeout):
        # The server writes its display number once it accepts connections.
        data = b""
        deadline = time.monotonic() + timeout
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise RuntimeError("Xvfb did not start within %ss" % timeout)
            chunk = os.read(fd, 64)
            if not chunk:
                err = self.server.stderr.read().decode(errors="replace")
                raise RuntimeError("Xvfb ended at start: " + err)
            data += chunk
        return data.decode().strip()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.server.poll() is None:
            self.server.terminate()
            try:
                self.server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.server.kill()
                self.server.wait()
        self.server.stderr.close()

    def env(self):
        return {"DISPLAY": self.name}

    def _environ(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        return env

    def run(self, *args, check=True):
        proc = subprocess.run(list(args), env=self._environ(), capture_output=True, timeout=30)
        if check and proc.returncode != 0:
            raise RuntimeError(f"{args[0]} failed ({proc.returncode}): {proc.stderr.decode(errors='replace')}")
        return proc.stdout

    def xdotool(self, *args):
        return self.run("xdotool", *map(str, args)).decode()

    # Windows

    def windows(self, name):
        """The mapped windows whose name matches the regular expression."""
        proc = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--name", name],
                              env=self._environ(), capture_output=True, timeout=30)
        return [int(w) for w in proc.stdout.split()]

    def wait_for_windows(self, name, count=1, timeout=30, alive=None):
        """Waits until at least count windows match; alive, a Popen, must not
        end meanwhile."""
        def found():
            if alive is not None and alive.poll() is not None:
                raise AssertionError(f"the program ended ({alive.returncode}) before its window appeared")
            ws = self.windows(name)
            return ws if len(ws) >= count else None
        return wait_until(found, timeout, f"{count} window(s) named {name!r}")

    def wait_gone(self, window, name, timeout=30):
        wait_until(lambda: window not in self.windows(name), timeout, f"window {window} to close")

    def geometry(self, window):
        """The window's client area on the screen."""
        text = self.run("xwininfo", "-id", str(window)).decode()
        value = lambda label: int(re.search(label + r":\s+(-?\d+)", text).group(1))
        return Geometry(value("Absolute upper-left X"), value("Absolute upper-left Y"),
                        value("Width"), value("Height"))

    def properties(self, window):
        """The window's properties as xprop prints them."""
        return self.run("xprop", "-id", str(window)).decode(errors="replace")

    def text_property(self, window, name):
        """A text property of the window: its type and its text, decoded
        from its bytes (STRING as Latin-1, UTF8_STRING, COMPOUND_TEXT)."""
        out = self.run("xprop", "-id", str(window), "-f", name, "8x", name).decode()
        m = re.match(r"\S+\((\w+)\) = (.*)", out.strip())
        if not m:
            raise AssertionError(f"no {name} on window {window}: {out!r}")
        data = bytes(int(b, 16) for b in m.group(2).split(", "))
        kind = m.group(1)
        if kind == "COMPOUND_TEXT":
            return kind, compound_text(data)
        return kind, data.decode("utf-8" if kind == "UTF8_STRING" else "latin-1")

    def picture(self, window, path):
        """A PNG of the window (-silent: import rings the bell otherwise)."""
        self.run("import", "-silent", "-window", str(window), path)

    def pixels(self, window, x, y, width, height):
        """The raw RGB bytes of a rectangle of the window."""
        return self.run("import", "-silent", "-window", str(window),
                        "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8", "rgb:-")

    # The user

    def click(self, window, x, y):
        """Clicks at a point of the window's client area."""
        g = self.geometry(window)
        self.xdotool("mousemove", g.x + x, g.y + y, "click", "1")

    def point(self, window, x, y):
        g = self.geometry(window)
        self.xdotool("mousemove", g.x + x, g.y + y)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "5", "--", text)

    def bind_characters(self, text):
        """Gives every character of text that no key types yet a key of its
        own (a keycode that has no keysym). xdotool types any character by
        binding it to a spare key for the moment, which a program that
        reads the keyboard's mapping once, at its start, does not see
        (Wine): bound before such a program starts, the characters type."""
        x11 = _xlib()
        dpy = x11.XOpenDisplay(self.name.encode())
        if not dpy:
            raise RuntimeError("cannot open " + self.name)
        try:
            low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
            x11.XDisplayKeycodes(dpy, ctypes.byref(low), ctypes.byref(high))
            count = high.value - low.value + 1
            syms = x11.XGetKeyboardMapping(dpy, low.value, count, ctypes.byref(per))
            table = [[syms[k * per.value + i] for i in range(per.value)] for k in range(count)]
            x11.XFree(syms)
            present = {s for row in table for s in row}
            spare = [low.value + k for k, row in enumerate(table) if not any(row)]
            for c in dict.fromkeys(text):
                keysym = ord(c) if ord(c) < 0x100 else 0x1000000 + ord(c)
                if keysym in present:
                    continue
                one = (ctypes.c_ulong * 1)(keysym)
                x11.XChangeKeyboardMapping(dpy, spare.pop(0), 1, one, 1)
                present.add(keysym)
            x11.XSync(dpy, False)
        finally:
            x11.XCloseDisplay(dpy)

    def wait_for_window_manager(self, timeout=30):
        """Waits until a window manager that has started on the display
        manages new windows: a window of the test's own is mapped until the
        manager has framed it (WM_STATE), and mapped again every half
        second meanwhile (Openbox loses a map request that comes while it
        starts, though it already says it runs)."""
        x11 = _xlib()
        dpy = x11.XOpenDisplay(self.name.encode())
        if not dpy:
            raise RuntimeError("cannot open " + self.name)
        try:
            probe = x11.XCreateSimpleWindow(dpy, x11.XDefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0)
            deadline = time.monotonic() + timeout
            try:
                while True:
                    x11.XUnmapWindow(dpy, probe)
                    x11.XMapWindow(dpy, probe)
                    x11.XSync(dpy, False)
                    again = time.monotonic() + 0.5
                    while time.monotonic() < again:
                        if "WM_STATE(WM_STATE)" in self.properties(probe):
                            return
                        time.sleep(0.05)
                    if time.monotonic() > deadline:
                        raise AssertionError(f"no window manager framed a window within {timeout}s")
            finally:
                x11.XDestroyWindow(dpy, probe)
                x11.XSync(dpy, False)
        finally:
            x11.XCloseDisplay(dpy)

    def close_request(self, window):
        """What a window manager sends when the user closes the window:
        WM_PROTOCOLS with WM_DELETE_WINDOW."""
        x11 = _xlib()
        dpy = x11.XOpenDisplay(self.name.encode())
        if not dpy:
            raise RuntimeError("cannot open " + self.name)
        try:
            event = _XClientMessageEvent()
            event.type = 33  # ClientMessage
            event.window = window
            event.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", False)
            event.format = 32
            event.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", False)
            event.data[1] = 0  # CurrentTime
            x11.XSendEvent(dpy, window, False, 0, ctypes.byref(_XEvent(event)))
            x11.XFlush(dpy)
        finally:
            x11.XCloseDisplay(dpy)


# The character sets that Xlib designates in compound text for Japanese,
# by their escape sequence, and how the bytes that follow decode.
_COMPOUND_SETS = {
    b"\x1b(B": lambda b: b.decode("ascii"),
    b"\x1b-A": lambda b: b.decode("latin-1"),
    b"\x1b$(B": lambda b: bytes(c | 0x80 for c in b).decode("euc_jp"),   # JIS X 0208
    b"\x1b$)B": lambda b: b.decode("euc_jp"),
    b"\x1b$(A": lambda b: bytes(c | 0x80 for c in b).decode("gb2312"),   # GB 2312
    b"\x1b$)A": lambda b: b.decode("gb2312"),
}


def compound_text(data):
    """Decodes compound text (ISO 2022: ASCII, then sets designated by
    escape sequences); fails on a set it does not know."""
    parts = re.split(rb"(\x1b[$]?[()\-][A-Z])", data)
    text, decode = parts[0].decode("ascii"), None
    for escape, run in zip(parts[1::2], parts[2::2]):
        decode = _COMPOUND_SETS[escape]
        text += decode(run)
    return text


def _end_with_parent():
    # A test killed by its time limit must not leave its server behind.
    PR_SET_PDEATHSIG = 1
    libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def wait_until(probe, timeout, what, interval=0.05):
    """Polls probe() until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout}s waiting for {what}")
        time.sleep(interval)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]

    def __init__(self, client):
        super().__init__()
        self.xclient = client


_x11 = None


def _xlib():
    global _x11
    if _x11 is None:
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_int)]
        x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_int)]
        x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                            ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                            ctypes.c_ulong]
        for name in ("XMapWindow", "XUnmapWindow", "XDestroyWindow"):
            getattr(x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        _x11 = x11
    return _x11
