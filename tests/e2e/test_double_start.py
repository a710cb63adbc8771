"""Two starts in one folder: real processes at once, on a drawing large
enough that their runs overlap. One run holds the folder from its start to
its end; the other says that another Varulo is running in this folder, ends
with status 3 and touches nothing, so the folder holds exactly what one run
writes, and nothing beside it. The same with the window open (the Linux
window under Xvfb): a run started meanwhile is refused, and the window's
own run goes on as if it had been alone; a second window says so in a
message box.

A lock held by a killed run is the system's to drop: the next start works.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import dialog  # noqa: E402
import varulo  # noqa: E402

PROGRAM = "varulo-batch"
EXCHANGE = varulo.EXCHANGE
SETTINGS = varulo.settings_name(PROGRAM)
BUSY = "このフォルダでは、ほかの Varulo がすでに動いています。\n何も読み書きせずに終わります。"
TRIALS = 20


def arcs(n):
    """An exchange file of n elliptic arcs."""
    return b"".join(b"ci %d 0 %d.5 10 80 0.5 %d\r\n" % (i, 10 + i % 7, i % 90) for i in range(n))


SETTINGS_BYTES = varulo.settings_bytes(varulo.default_settings(r1=2.5))


class DoubleStart(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # About half a second's work alone, more under Wine or a sanitizer.
        cls.drawing = arcs(300000)
        with varulo.Folder(PROGRAM, cls.drawing, SETTINGS_BYTES) as f:
            alone = f.run()
        assert alone.status == 0, alone.stderr_text()
        cls.alone = alone.files

    def start(self, folder):
        return subprocess.Popen(folder.command(), cwd=tempfile.gettempdir(),
                                env=folder.environment(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def test_two_runs_at_once(self):
        refused = 0
        for trial in range(TRIALS):
            with self.subTest(trial=trial), varulo.Folder(PROGRAM, self.drawing, SETTINGS_BYTES) as f:
                # The same command started twice, as a double click would.
                runs = [self.start(f), self.start(f)]
                ends = [(run.wait(timeout=300), run.stderr.read().decode("utf-8", "replace"))
                        for run in runs]
                for run in runs:
                    run.stderr.close()
                statuses = sorted(status for status, _ in ends)
                self.assertEqual(statuses, [0, 3], [text[-300:] for _, text in ends])
                busy = [text for status, text in ends if status == 3][0]
                self.assertEqual(busy.strip().replace("\r", ""), BUSY)
                self.assertEqual(f.files(), self.alone)
                refused += 1
        self.assertEqual(refused, TRIALS)

    def test_a_killed_run_leaves_no_lock(self):
        with varulo.Folder(PROGRAM, self.drawing, SETTINGS_BYTES) as f:
            run = self.start(f)
            time.sleep(0.05)
            run.send_signal(signal.SIGKILL)
            run.wait()
            run.stderr.close()
            f.write(EXCHANGE, self.drawing)
            result = f.run()
            self.assertEqual(result.status, 0, result.stderr_text())
            self.assertEqual(result.files, self.alone)


class OpenWindow(dialog.WindowOfEitherBuild):
    """The window holds its folder while it is open: a run started meanwhile
    in the same folder is refused, the batch command on standard error and
    a second window with a message box of its own, which the user sees
    before anything else of it (Linux under Xvfb, Varulo.exe under Wine)."""

    def test_a_run_beside_an_open_window_is_refused(self):
        from dialog import CANCEL_BUTTON
        drawing = b"ci 0 0 10\r\n"
        settings = varulo.settings_bytes(varulo.default_settings(r1=2))
        with self.window(drawing, settings) as window:
            folder = window.folder
            before = folder.files()
            # The batch command beside it: standard error only.
            beside = os.path.join(folder.path, os.path.basename(varulo.executable(PROGRAM)))
            shutil.copy2(varulo.executable(PROGRAM), beside)
            proc = subprocess.run(varulo.emulator() + [beside], cwd=tempfile.gettempdir(),
                                  env=folder.environment(), capture_output=True, timeout=120)
            self.assertEqual(proc.returncode, 3, proc.stderr)
            self.assertIn(BUSY.encode(), proc.stderr.replace(b"\r\n", b"\n"))
            os.remove(beside)
            # The window command again: its message box, and nothing else.
            second = subprocess.Popen(folder.command(), cwd=tempfile.gettempdir(),
                                      env=folder.environment(self.display.env()),
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE)
            try:
                shown = self.display.wait_for_windows("^Varulo - ", count=2, alive=second)
                (box,) = [w for w in shown if w != window.id]
                geometry = self.display.geometry(box)
                self.assertLess(geometry.height, 300, "a second dialog, not a message box")
                self.press(box, "Return")
                self.assertEqual(second.wait(timeout=60), 3)
                self.assertIn(BUSY.encode(), second.stderr.read().replace(b"\r\n", b"\n"))
            finally:
                if second.poll() is None:
                    second.kill()
                second.wait()
                second.stderr.close()
            self.assertEqual(folder.files(), before)
            # A click, not a key: a key goes to the window that has Wine's
            # focus, which the other program's box may have left elsewhere.
            window.click(CANCEL_BUTTON)
            self.assertEqual(window.end(), 1)
            self.assertEqual(window.exchange(), drawing)


if __name__ == "__main__":
    unittest.main(verbosity=2)
