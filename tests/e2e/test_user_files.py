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
import varulo  # noqa: E402

PROGRAM = "varulo-batch"
EXCHANGE = varulo.EXCHANGE
SETTINGS = varulo.settings_name(PROGRAM)
USER = "varulo-e2e"
DRAWING = b"ci 0 0 10\r\nci 0 0 100 0 90 0.5 0\r\n"
DRAWN = b"lg0\r\nly0\r\nlc1\r\nlt1\r\nci 0 0 12\r\nci 0 0 102 0 90 0.509803921568627 0\r\n"
REFUSAL = "複線間隔に「0」を指定しないで下さい。"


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
        self.assertIn("The settings could not be saved in ", self.last_line(result))
        self.assertTrue(self.last_line(result).endswith(
            "): the settings file is as it was before this run."))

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
        self.assertIn(f"The settings file {dat} cannot be read (Permission denied): this run "
                      "uses the defaults and leaves the file as it is.", text)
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
                self.assertIn("cannot be read (not a regular file)", result.stderr_text())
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
        self.assertIn("The settings could not be saved in ", self.last_line(result))

    def test_nothing_works_and_the_host_will_find_its_selection(self):
        """Neither replaced, written, removed nor emptied: the message says
        so, and the exit status is 2."""
        f = self.folder()
        os.chmod(os.path.join(f.path, EXCHANGE), 0o644)
        result = self.as_user(f)
        self.assertEqual(result.status, 2, result.stderr_text())
        self.assertEqual(result.exchange, DRAWING)
        self.assertIn(f"{os.path.join(f.path, EXCHANGE)} could not be written: Permission denied; "
                      "the old file could not be removed or emptied either, so the host will find "
                      "its own selection again.", result.stderr_text())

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

    def test_a_failed_write_names_the_file_on_the_last_line(self):
        f = self.folder(exchange=None)
        os.mkdir(os.path.join(f.path, EXCHANGE))
        result = f.run()
        self.assertEqual(result.status, 2, result.stderr_text())
        self.assertIn("完了", result.stderr_text())
        self.assertTrue(self.last_line(result).endswith(
            f"{EXCHANGE} could not be written: not a regular file."), self.last_line(result))

    def test_something_else_than_a_file_in_place_of_the_exchange_file(self):
        """Never read, never replaced, and no wait: the run draws nothing,
        says why, and leaves the thing as it was."""
        if varulo.emulator():
            self.skipTest("pipes and devices stand in no folder on Windows")
        for what, make in (("a pipe", os.mkfifo), ("a device", lambda p: os.symlink("/dev/zero", p))):
            with self.subTest(what=what):
                f = self.folder(exchange=None)
                path = os.path.join(f.path, EXCHANGE)
                make(path)
                result = f.run(timeout=60)
                self.assertEqual(result.status, 2, result.stderr_text())
                self.assertTrue(self.last_line(result).endswith("could not be written: not a "
                                                                "regular file."))
                self.assertTrue(os.path.islink(path) or stat.S_ISFIFO(os.stat(path).st_mode))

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
            self.assertIn("Varulo cannot find its own folder (", proc.stderr.decode("utf-8"))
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
            self.assertIn(b"the window cannot be shown", proc.stderr)
            self.assertEqual(f.files(), {EXCHANGE: DRAWING, "varulo.dat": settings()})
            drawing = os.path.join(f.path, "drawing.txt")
            with open(drawing, "wb") as out:
                out.write(DRAWING)
            host = subprocess.run([varulo.executable("varulo-host"), "run", drawing, "--command",
                                   f.exe], env=env, capture_output=True, timeout=60)
            self.assertEqual(host.returncode, 1)
            self.assertIn(b"the command could not start: its window could not be shown",
                          host.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
