"""What the user keeps, and what the command says when it cannot do its job:
one row per situation a user meets, on varulo-batch (and on the Windows
build under Wine, where the situation exists there).

The settings file is the user's: it is never written over when it exists
and could not be read, never written when it is read-only, left whole when
a save fails, replaced through a symbolic link as the link's target, and
its lines after the 27th are kept. The exchange file is the host's: it is
written in place where only its folder refuses a new file, and anything
that is not a regular file is neither read nor replaced. A command that
cannot find its own folder, or has no display for its window, touches
nothing and says so with an exit status of its own; a failed write names
the file on the last line of standard error.

The rows about permissions run the command as a second, unprivileged user
account, which the test creates (as root, with useradd) where it is
missing; without root, or under Wine (the prefix is root's), they are
skipped with the reason.
"""

import os
import pwd
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import dialog  # noqa: E402
import varulo  # noqa: E402

PROGRAM = "varulo-batch"
EXCHANGE = varulo.EXCHANGE
SETTINGS = varulo.settings_name(PROGRAM)
USER = "varulo-e2e"
DRAWING = b"ci 0 0 10\r\nci 0 0 100 0 90 0.5 0\r\n"
DRAWN = b"lg0\r\nly0\r\nlc1\r\nlt1\r\nci 0 0 12\r\nci 0 0 102 0 90 0.509803921568627 0\r\n"
REFUSAL = "複線間隔に「0」を指定しないで下さい。"
NOT_READ = "今回は初期値で動きます。設定ファイルは書き換えず、そのまま残します。"
NOT_SAVED = "設定ファイルは今回の起動前のままです。"
NOT_DRAWN = "何も作図せずに終わります。"


def settings(**fields):
    values = {"r1": 2}
    values.update(fields)
    return varulo.settings_bytes(varulo.default_settings(**values))


def second_user():
    """(uid, gid) of the test's unprivileged user, made if missing; or the
    reason there is none."""
    if varulo.emulator():
        return None, "Wine's prefix belongs to root: another user cannot run it"
    if os.geteuid() != 0:
        return None, "a second user account can only be made and used as root"
    if shutil.which("setpriv") is None:
        return None, "setpriv is missing"
    try:
        entry = pwd.getpwnam(USER)
    except KeyError:
        if shutil.which("useradd") is None:
            return None, "useradd is missing"
        proc = subprocess.run(["useradd", "--system", "--no-create-home", "--shell",
                               "/usr/sbin/nologin", USER], capture_output=True)
        # 9: made meanwhile by a test running beside this one.
        if proc.returncode not in (0, 9):
            return None, "useradd failed: " + proc.stderr.decode("utf-8", "replace").strip()
        entry = pwd.getpwnam(USER)
    return (entry.pw_uid, entry.pw_gid), None


class UserFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.user, cls.no_user = second_user()

    def folder(self, exchange=DRAWING, dat=None, files=None):
        f = varulo.Folder(PROGRAM, exchange=exchange, settings=dat if dat is not None else settings(),
                          files=files)
        self.addCleanup(f.cleanup)
        return f

    def as_user(self, folder, result_files=True):
        """Runs the command as the second user, in a folder it may enter."""
        if self.user is None:
            self.skipTest(self.no_user)
        uid, gid = self.user
        os.chmod(folder.path, 0o755)
        command = ["setpriv", f"--reuid={uid}", f"--regid={gid}", "--clear-groups"]
        proc = subprocess.run(command + folder.command(), cwd=tempfile.gettempdir(),
                              env=folder.environment(), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300)
        return varulo.Result(proc.returncode, proc.stdout, proc.stderr,
                             folder.files() if result_files else {})

    def last_line(self, result):
        return result.stderr_text().rstrip("\n").split("\n")[-1]

    def last_message(self, result):
        """The last message on standard error: its two lines, the one that
        names the file and the one that says what follows."""
        return "\n".join(result.stderr_text().rstrip("\n").split("\n")[-2:])

    # ---- the settings file ------------------------------------------------------

    def test_a_failed_settings_save_keeps_the_old_file(self):
        old = settings(r1=2, r2=7)
        f = self.folder(dat=old)
        # Where the new file would go, a folder that cannot be removed.
        os.mkdir(os.path.join(f.path, SETTINGS + ".new"))
        f.write(os.path.join(SETTINGS + ".new", "inside"), b"x")
        result = f.run()
        self.assertEqual(result.status, 0, result.stderr_text())
        self.assertEqual(result.exchange, DRAWN)
        self.assertEqual(result.files[SETTINGS], old)
        self.assertIn(f"{SETTINGS} に保存できませんでした（", self.last_message(result))
        if not varulo.emulator():
            self.assertTrue(self.last_message(result).startswith(
                f"設定を {os.path.join(f.path, SETTINGS)} に"), self.last_message(result))
        self.assertTrue(self.last_message(result).endswith("）。\n" + NOT_SAVED))

    def test_a_settings_file_the_user_cannot_read_is_never_written(self):
        f = self.folder(dat=settings(r1=2))
        os.chmod(os.path.join(f.path, SETTINGS), 0)
        os.chmod(os.path.join(f.path, EXCHANGE), 0o666)
        result = self.as_user(f, result_files=False)
        # The defaults: distance 0, which OK refuses.
        self.assertEqual(result.status, 1, result.stderr_text())
        dat = os.path.join(f.path, SETTINGS)
        self.assertEqual(stat.S_IMODE(os.stat(dat).st_mode), 0)
        os.chmod(dat, 0o644)
        self.assertEqual(f.read(SETTINGS), settings(r1=2))
        text = result.stderr_text()
        self.assertIn(f"設定ファイル {dat} を読めません（Permission denied）。\n{NOT_READ}", text)
        self.assertIn(REFUSAL, text)

    def test_something_else_than_a_file_in_place_of_the_settings(self):
        """A folder (both builds), a pipe and a device (not on Windows):
        the defaults, a message, nothing written, and no wait."""
        cases = {"a folder": lambda p: os.mkdir(p)}
        if not varulo.emulator():
            cases["a pipe"] = lambda p: os.mkfifo(p)
            cases["a device"] = lambda p: os.symlink("/dev/zero", p)
        for what, make in cases.items():
            with self.subTest(what=what):
                f = self.folder(dat=b"")
                os.remove(os.path.join(f.path, SETTINGS))
                make(os.path.join(f.path, SETTINGS))
                result = f.run(timeout=60)
                self.assertEqual(result.status, 1, result.stderr_text())
                self.assertIn("を読めません（通常のファイルではありません）。\n" + NOT_READ,
                              result.stderr_text())
                self.assertEqual(result.exchange, DRAWING)

    def test_a_read_only_settings_file_is_read_and_never_written(self):
        pinned = settings(r1=2, r2=9, sep=10)
        f = self.folder(dat=pinned)
        dat = os.path.join(f.path, SETTINGS)
        os.chmod(dat, 0o444)
        result = f.run()
        self.assertEqual(result.status, 0, result.stderr_text())
        self.assertEqual(result.exchange, DRAWN)
        self.assertEqual(result.files[SETTINGS], pinned)
        self.assertEqual(stat.S_IMODE(os.stat(dat).st_mode), 0o444)

    def test_lines_after_the_27th_are_kept(self):
        notes = "my note\r\n\r\n円 28\r\n".encode("utf-8")
        f = self.folder(dat=settings(r1=2) + notes)
        result = f.run()
        self.assertEqual(result.status, 0, result.stderr_text())
        self.assertTrue(result.files[SETTINGS].endswith(b"\r\n72\r\n" + notes))

    def test_a_linked_settings_file_and_exchange_file_keep_their_links(self):
        shared = tempfile.mkdtemp(prefix="varulo-shared-")
        self.addCleanup(shutil.rmtree, shared, ignore_errors=True)
        f = self.folder()
        for name, data in ((SETTINGS, settings(r1=2, top=60)), (EXCHANGE, DRAWING)):
            target = os.path.join(shared, name)
            with open(target, "wb") as out:
                out.write(data)
            os.remove(os.path.join(f.path, name))
            try:
                os.symlink(target, os.path.join(f.path, name))
            except OSError as e:
                self.skipTest(f"no symbolic link here: {e}")
        result = f.run()
        self.assertEqual(result.status, 0, result.stderr_text())
        for name in (SETTINGS, EXCHANGE):
            self.assertTrue(os.path.islink(os.path.join(f.path, name)), name)
        with open(os.path.join(shared, EXCHANGE), "rb") as back:
            self.assertEqual(back.read(), DRAWN)
        with open(os.path.join(shared, SETTINGS), "rb") as back:
            self.assertEqual(back.read(), settings(r1=2, top=60))
        self.assertEqual(sorted(os.listdir(shared)), sorted([EXCHANGE, SETTINGS]))

    # ---- the exchange file --------------------------------------------------------

    def test_a_read_only_folder_with_a_writable_exchange_file(self):
        """The host's file is written in place; the settings cannot be
        saved there and stay as they were."""
        old = settings(r1=2)
        f = self.folder(dat=old)
        os.chmod(os.path.join(f.path, EXCHANGE), 0o666)
        os.chmod(os.path.join(f.path, SETTINGS), 0o666)
        result = self.as_user(f)
        self.assertEqual(result.status, 0, result.stderr_text())
        self.assertEqual(result.exchange, DRAWN)
        self.assertEqual(result.files[SETTINGS], old)
        self.assertEqual(sorted(result.files), sorted([EXCHANGE, SETTINGS]))
        self.assertIn("に保存できませんでした（", self.last_message(result))

    def test_nothing_works_and_the_host_will_find_its_selection(self):
        """Neither replaced, written, removed nor emptied: the message says
        so, and the exit status is 2."""
        f = self.folder()
        os.chmod(os.path.join(f.path, EXCHANGE), 0o644)
        result = self.as_user(f)
        self.assertEqual(result.status, 2, result.stderr_text())
        self.assertEqual(result.exchange, DRAWING)
        self.assertEqual(self.last_message(result),
                         f"{os.path.join(f.path, EXCHANGE)} に書き込めませんでした（Permission denied）。"
                         "\n元のファイルが残ったため、CAD が選んだ図形を重ねて作図するおそれがあります。")

    def test_an_exchange_file_held_for_a_while_is_written_when_it_is_free(self):
        """A virus scanner or an indexer holds the file for a few seconds:
        the replacement is tried again until it is free."""
        if not varulo.emulator():
            self.skipTest("a held file is refused its replacement on Windows only")
        f = self.folder()
        holder = subprocess.Popen(varulo.emulator() + [varulo.executable("hold_file"),
                                                      os.path.join(f.path, EXCHANGE), "2"],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  env=f.environment())
        self.addCleanup(holder.wait)
        self.assertEqual(holder.stdout.readline().strip(), b"held", holder.stderr.read())
        holder.stdout.close()
        holder.stderr.close()
        result = f.run()
        self.assertEqual(result.status, 0, result.stderr_text())
        self.assertEqual(result.exchange, DRAWN)
        self.assertEqual(sorted(result.files), sorted([EXCHANGE, SETTINGS]))

    def test_a_failed_write_is_said_last(self):
        """The new file cannot be made (a folder that cannot be removed holds
        its name): the status line's last text says so, then the message
        names the file and what became of the old one."""
        f = self.folder()
        os.mkdir(os.path.join(f.path, EXCHANGE + ".new"))
        f.write(os.path.join(EXCHANGE + ".new", "inside"), b"x")
        result = f.run()
        self.assertEqual(result.status, 2, result.stderr_text())
        lines = result.stderr_text().rstrip("\n").split("\n")
        self.assertEqual(lines[-3], "JWC_TEMP.TXT に書き込めませんでした", lines)
        self.assertIn(f"{EXCHANGE} に書き込めませんでした（", lines[-2])
        if not varulo.emulator():
            self.assertTrue(lines[-2].startswith(os.path.join(f.path, EXCHANGE)), lines)
        self.assertEqual(lines[-1], "元のファイルは削除しました。CAD には何も作図されません。")
        self.assertNotIn(EXCHANGE, result.files)

    def test_started_without_an_exchange_file(self):
        """As from a double click: the run says that the CAD program starts
        it, makes no exchange file, keeps the settings as Cancel would, and
        ends with status 5."""
        old = settings(r1=2, r7=-1.5, cb2=1)
        f = self.folder(exchange=None, dat=old)
        result = f.run()
        self.assertEqual(result.status, 5, result.stderr_text())
        message = self.last_message(result)
        self.assertTrue(message.endswith(f"{EXCHANGE} がありません。\nVarulo は CAD から起動して"
                                         f"ください。{NOT_DRAWN}"), message)
        if not varulo.emulator():
            self.assertTrue(message.startswith(os.path.join(f.path, EXCHANGE)), message)
        self.assertEqual(result.files, {SETTINGS: old})

    def test_something_else_than_a_file_in_place_of_the_exchange_file(self):
        """A folder (both builds), a pipe and a device (not on Windows): never
        read, never replaced, and no wait. The run draws nothing, says why,
        ends with status 5 and leaves the thing as it was."""
        cases = {"a folder": os.mkdir}
        if not varulo.emulator():
            cases["a pipe"] = os.mkfifo
            cases["a device"] = lambda p: os.symlink("/dev/zero", p)
        for what, make in cases.items():
            with self.subTest(what=what):
                f = self.folder(exchange=None)
                path = os.path.join(f.path, EXCHANGE)
                make(path)
                result = f.run(timeout=60)
                self.assertEqual(result.status, 5, result.stderr_text())
                self.assertTrue(self.last_message(result).endswith(
                    f"{EXCHANGE} を読めません（通常のファイルではありません）。\n{NOT_DRAWN}"
                    "ファイルはそのまま残します。"), self.last_message(result))
                self.assertTrue(os.path.isdir(path) or os.path.islink(path)
                                or stat.S_ISFIFO(os.stat(path).st_mode))
                self.assertEqual(result.files, {SETTINGS: settings()})

    def test_an_exchange_file_the_user_cannot_read_is_left_as_it_is(self):
        f = self.folder()
        os.chmod(os.path.join(f.path, EXCHANGE), 0)
        result = self.as_user(f, result_files=False)
        self.assertEqual(result.status, 5, result.stderr_text())
        self.assertEqual(self.last_message(result),
                         f"{os.path.join(f.path, EXCHANGE)} を読めません（Permission denied）。\n"
                         f"{NOT_DRAWN}ファイルはそのまま残します。")
        path = os.path.join(f.path, EXCHANGE)
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0)
        os.chmod(path, 0o644)
        self.assertEqual(f.read(EXCHANGE), DRAWING)

    # ---- settings typed by hand ---------------------------------------------------

    def test_hand_edited_settings_lines(self):
        """Each line is read as a number typed into the window; a line that
        is still no number keeps its default alone, the message names it,
        and the file stays byte for byte as it was."""
        cases = [
            # (what, line, its bytes, the distance drawn, the line saved, or
            # None when the file is kept)
            ("a trailing blank", 4, b"2.5 ", b"12.5", b"2.5"),
            ("full width", 4, "２．５".encode(), b"12.5", b"2.5"),
            ("full-width blanks", 4, "\u3000２\u3000".encode(), b"12", b"2"),
            ("a NUL in line 2", 2, b"5\x000", b"12.5", None),
            ("a line of text", 5, b"two", b"12.5", None),
            ("an empty line", 27, b"", b"12.5", None),
        ]
        for what, line, text, radius, saved_line in cases:
            with self.subTest(what=what):
                lines = [str(v).encode() for v in varulo.default_settings(r1=2.5)]
                lines[line - 1] = text
                dat = b"\xef\xbb\xbf" + b"".join(l + b"\r\n" for l in lines) + b"note\r\n"
                f = self.folder(exchange=b"ci 0 0 10\r\n", dat=dat)
                result = f.run()
                self.assertEqual(result.status, 0, result.stderr_text())
                self.assertTrue(result.exchange.endswith(b"ci 0 0 " + radius + b"\r\n"),
                                result.exchange)
                if saved_line is not None:
                    saved = result.files[SETTINGS].split(b"\r\n")
                    self.assertEqual(saved[line - 1], saved_line)
                    self.assertEqual(saved[27], b"note")
                    continue
                self.assertEqual(result.files[SETTINGS], dat, "the user's file was changed")
                self.assertIn(f"{SETTINGS} の {line} 行目を数値として読めません。\nその行の項目だけ"
                              "初期値を使います。設定ファイルは書き換えず、そのまま残します。",
                              result.stderr_text())

    # ---- the command's own folder -------------------------------------------------

    def test_a_folder_name_that_is_not_utf8(self):
        if varulo.emulator():
            self.skipTest("Windows names are UTF-16; Wine takes the Linux names it can read")
        base = tempfile.mkdtemp(prefix="varulo-names-")
        self.addCleanup(shutil.rmtree, base, ignore_errors=True)
        folder = os.path.join(os.fsencode(base), b"caf\xe9 \xff")
        os.mkdir(folder)
        exe = os.path.join(folder, os.fsencode(os.path.basename(varulo.executable(PROGRAM))))
        shutil.copy2(varulo.executable(PROGRAM), exe)
        for name, data in ((EXCHANGE, DRAWING), (SETTINGS, settings(r1=2))):
            with open(os.path.join(folder, os.fsencode(name)), "wb") as out:
                out.write(data)
        proc = subprocess.run([exe], cwd=tempfile.gettempdir(), capture_output=True, timeout=300)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode("utf-8", "replace"))
        with open(os.path.join(folder, os.fsencode(EXCHANGE)), "rb") as back:
            self.assertEqual(back.read(), DRAWN)
        self.assertEqual(sorted(os.listdir(folder)),
                         sorted([os.path.basename(exe), os.fsencode(EXCHANGE), os.fsencode(SETTINGS)]))

    def test_a_path_longer_than_the_system_takes(self):
        """The kernel cannot name the executable: exit 4, a message, and
        nothing read or written."""
        if varulo.emulator():
            self.skipTest("Windows names its executables at any length")
        base = tempfile.mkdtemp(prefix="varulo-deep-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", base]))
        here = os.open(base, os.O_RDONLY)
        try:
            for _ in range(24):  # 24 x 200 bytes: beyond PATH_MAX (4096)
                os.mkdir("d" * 200, dir_fd=here)
                deeper = os.open("d" * 200, os.O_RDONLY, dir_fd=here)
                os.close(here)
                here = deeper
            with open(varulo.executable(PROGRAM), "rb") as src:
                data = src.read()
            for name, content, mode in ((PROGRAM, data, 0o755), (EXCHANGE, DRAWING, 0o644),
                                        (SETTINGS, settings(r1=2), 0o644)):
                fd = os.open(name, os.O_WRONLY | os.O_CREAT, mode, dir_fd=here)
                os.write(fd, content)
                os.close(fd)
            proc = subprocess.run(["./" + PROGRAM], preexec_fn=lambda: os.fchdir(here),
                                  capture_output=True, timeout=300)
            self.assertEqual(proc.returncode, 4, proc.stderr.decode("utf-8", "replace"))
            self.assertIn("Varulo 自身のフォルダがわかりません（", proc.stderr.decode("utf-8"))
            fd = os.open(EXCHANGE, os.O_RDONLY, dir_fd=here)
            self.assertEqual(os.read(fd, 1000), DRAWING)
            os.close(fd)
            self.assertEqual(sorted(os.listdir(here)), sorted([PROGRAM, EXCHANGE, SETTINGS]))
        finally:
            os.close(here)

    def test_the_window_without_a_display(self):
        if varulo.emulator():
            self.skipTest("Wine's display is its session's")
        with varulo.Folder("varulo", exchange=DRAWING, settings=settings()) as f:
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            proc = subprocess.run(f.command(), cwd=tempfile.gettempdir(), env=env,
                                  capture_output=True, timeout=60)
            self.assertEqual(proc.returncode, 4, proc.stderr)
            self.assertIn("ウィンドウを表示できません。".encode(), proc.stderr)
            self.assertEqual(f.files(), {EXCHANGE: DRAWING, "varulo.dat": settings()})
            drawing = os.path.join(f.path, "drawing.txt")
            with open(drawing, "wb") as out:
                out.write(DRAWING)
            host = subprocess.run([varulo.executable("varulo-host"), "run", drawing, "--command",
                                   f.exe], env=env, capture_output=True, timeout=60)
            self.assertEqual(host.returncode, 1)
            self.assertIn(b"the command could not start: its window could not be shown",
                          host.stderr)


class WindowWithoutTheHost(dialog.WindowOfEitherBuild):
    """Varulo's window started by a double click, without JWC_TEMP.TXT (the
    Linux window under Xvfb, Varulo.exe under Wine): it opens as usual, OK
    shows the message in a box of its own, and the run ends with status 5,
    no exchange file made and the distance typed before OK saved."""

    def test_ok_says_that_the_cad_program_starts_it(self):
        from dialog import edit
        display, wine, emulated = self.display, self.wine, bool(varulo.emulator())
        with self.window(None, settings(r1=2)) as w:
            # Slot 1's box, retyped: OK takes it although it draws nothing.
            x, y = edit(1)
            if emulated:
                wine.retype(display, w.id, w.area, x, y, "3")
            else:
                display.click(w.id, x, y)
                display.key("ctrl+a")
                display.type("3")
            self.press(w.id, "Return")
            shown = display.wait_for_windows("^Varulo - ", count=2, alive=w.proc)
            (box,) = [b for b in shown if b != w.id]
            self.assertLess(display.geometry(box).height, 300, "a message box, not the dialog")
            self.press(box, "Return")
            self.assertEqual(w.end(), 5)
            self.assertTrue(any(line.endswith(f"{EXCHANGE} がありません。") for line in w.lines),
                            w.lines)
            self.assertIsNone(w.exchange())
            self.assertEqual(w.settings(), settings(r1=3))
            self.assertEqual(sorted(w.folder.files()), [varulo.settings_name(self.program)])


if __name__ == "__main__":
    unittest.main(verbosity=2)
