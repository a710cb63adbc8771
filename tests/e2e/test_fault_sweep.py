"""varulo-batch when the system fails it at every step, and when it is
killed at every step.

The faults come from strace's injection: the N-th call of one system call
fails with EIO or ENOSPC, or the process receives SIGKILL on entering it,
for every N at which that call occurs in a plain run (counted first from a
trace of that run). After each run:

- JWC_TEMP.TXT is one of: the complete expected output, the host's file as
  it was (the command ended before writing: a refused OK, or a kill), the
  complete output for an empty selection (the exchange file could not be
  read, which the command treats as no file), absent or empty (writing
  failed and the old file was removed, or emptied where it could not be
  removed, so the host never reads its own input back as commands);
- the settings file is the old one or this run's complete new one: it is
  never deleted, and never replaced by the defaults when it could not be
  read;
- exit status 4 (its own folder unknown) only with both files untouched;
- exit status 0 only with the complete expected output, 2 only with no
  exchange file or an empty one and a last line on standard error that
  names it, and no crash or sanitizer report;
- no file but these two beside the executable, except a new file left by a
  kill, which the next run replaces.

A stale new file of JWC_TEMP.TXT survives a run that does not write the
exchange file (Cancel, a refused OK): it is never read, and the next
writing run replaces it, so it is not removed at start-up.

The points are every call on the command's own files and folder (strace
-P); and, where the executable carries no sanitizer runtime (which stops at
any failure of its own), every call of the process, the loader's and the
standard error's included. A chain run whose output is written as it grows
(a few blocks of it) is swept on its own files: a write that fails in the
middle of the pass, and a kill there. The number of points tried is printed.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import varulo  # noqa: E402

PROGRAM = "varulo-batch"
EXCHANGE = varulo.EXCHANGE
SETTINGS = varulo.settings_name(PROGRAM)
SYSCALLS = ("openat", "open", "newfstatat", "stat", "lstat", "readlink", "readlinkat",
            "faccessat", "faccessat2", "flock", "read", "write", "fsync", "fdatasync", "ftruncate",
            "close", "rename", "renameat", "renameat2", "unlink", "unlinkat")
ERRORS = ("EIO", "ENOSPC")
# No leak check under strace: LeakSanitizer cannot work under ptrace.
ENV = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"}
SANITIZER = re.compile(rb"(AddressSanitizer|UndefinedBehaviorSanitizer|runtime error)")


def fixture(case, name):
    with open(varulo.fixtures_dir("batch", case, name), "rb") as f:
        return f.read()


def circles(n):
    """An exchange file of n circles."""
    return b"".join(b"ci %d.5 %d.25 100.125\r\n" % (i, 2 * i) for i in range(n))


def arcs(n):
    """An exchange file of n elliptic arcs; divided into 10000 lines each, an
    arc's offset is about 700 kB."""
    return b"lc2\r\n" + b"".join(b"ci %d %d 100 0 90 0.5 %d\r\n" % (3 * i, 2 * i, i)
                                 for i in range(n))


CHAINS = varulo.settings_bytes(varulo.default_settings(r1=5, cb3=1, sep=10000))


class Scenario:
    """One starting folder: the exchange and settings files the run finds,
    and the complete outcomes each file may end as. Where nothing fails but
    the process may be killed, only the old and the new files are whole."""

    def __init__(self, exchange, settings, reads_may_fail=True):
        self.exchange = exchange
        self.settings = settings
        self.full = self.plain(exchange, settings)
        self.empty = self.plain(None, settings) if reads_may_fail else None

    @staticmethod
    def plain(exchange, settings):
        return varulo.run(PROGRAM, exchange=exchange, settings=settings)

    def exchanges(self):
        whole = {"expected": self.full.exchange, "untouched": self.exchange, "absent": None,
                 "emptied": b""}
        if self.empty:
            whole["empty selection"] = self.empty.exchange
        return whole

    def settings_files(self):
        return {"new": self.full.files.get(SETTINGS), "old": self.settings}


def head(data):
    return "none" if data is None else repr(data[:200])


def own_paths(folder):
    """strace -P options for the command's own files and folder."""
    names = [EXCHANGE, EXCHANGE + ".new", SETTINGS, SETTINGS + ".new"]
    paths = [os.path.join(folder.path, n) for n in names] + [folder.path]
    return [arg for p in paths for arg in ("-P", p)]


def sanitized(path):
    with open(path, "rb") as f:
        return b"__asan_init" in f.read()


def strace_usable():
    if shutil.which("strace") is None:
        return "strace is missing"
    proc = subprocess.run(["strace", "-f", "-qq", "-o", os.devnull, "true"], capture_output=True)
    if proc.returncode != 0:
        return "strace cannot trace here: " + proc.stderr.decode("utf-8", "replace").strip()
    return None


class FaultSweep(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if varulo.emulator():
            raise unittest.SkipTest("the sweep injects Linux system calls; Wine's differ")
        reason = strace_usable()
        if reason:
            raise unittest.SkipTest(reason)
        cls.tried = {"failing calls": 0, "kills at a call": 0}

    @classmethod
    def tearDownClass(cls):
        done = ", ".join(f"{n} {what}" for what, n in cls.tried.items())
        print(f"\nfault sweep: {done} tried", file=sys.stderr)

    # ---- running under strace ---------------------------------------------------

    def traced_run(self, folder, inject, own_files):
        """Runs under strace with one injection; own_files restricts the
        traced and counted calls to the command's files and folder."""
        command = ["strace", "-f", "-qq", "-o", os.devnull, "-e", "inject=" + inject]
        if own_files:
            command += own_paths(folder)
        proc = subprocess.run(command + folder.command(), cwd=tempfile.gettempdir(),
                              env=folder.environment(ENV), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300)
        return varulo.Result(proc.returncode, proc.stdout, proc.stderr, folder.files())

    def counts(self, scenario, own_files):
        """How often each system call occurs in a plain traced run."""
        handle, trace = tempfile.mkstemp(prefix="varulo-trace-")
        os.close(handle)
        self.addCleanup(os.remove, trace)
        with varulo.Folder(PROGRAM, scenario.exchange, scenario.settings) as folder:
            command = ["strace", "-f", "-qq", "-o", trace, "-e", "trace=" + ",".join(SYSCALLS)]
            if own_files:
                command += own_paths(folder)
            proc = subprocess.run(command + folder.command(), cwd=tempfile.gettempdir(),
                                  env=folder.environment(ENV), capture_output=True, timeout=300)
            self.assertEqual(proc.returncode, scenario.full.status, proc.stderr)
        counts = {}
        with open(trace, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = re.match(r"^\d+\s+([a-z0-9_]+)\(", line)
                if m:
                    counts[m.group(1)] = counts.get(m.group(1), 0) + 1
        return counts

    def points(self, scenario, own_files_only=False):
        """(own_files, call, when) for every injection point of a scenario."""
        for own_files in (True, False):
            if not own_files and (own_files_only or sanitized(varulo.executable(PROGRAM))):
                continue
            for name, n in sorted(self.counts(scenario, own_files).items()):
                for when in range(1, n + 1):
                    yield own_files, name, when

    # ---- the outcomes -----------------------------------------------------------

    def outcome(self, scenario, result):
        """Names the outcome of each file, failing on anything partial."""
        exchange = [k for k, v in scenario.exchanges().items() if v == result.exchange]
        settings = [k for k, v in scenario.settings_files().items()
                    if v == result.files.get(SETTINGS)]
        self.assertTrue(exchange, f"a partial or foreign exchange file: {head(result.exchange)}")
        self.assertTrue(settings, f"a partial settings file: {head(result.files.get(SETTINGS))}")
        return exchange, settings

    def check_run(self, scenario, result, killed=False):
        exchange, settings = self.outcome(scenario, result)
        self.assertIsNone(SANITIZER.search(result.stderr), result.stderr_text())
        if killed:
            self.assertIn(result.status, (-signal.SIGKILL, 128 + signal.SIGKILL))
            stray = set(result.files) - {EXCHANGE, SETTINGS, EXCHANGE + ".new", SETTINGS + ".new"}
        else:
            self.assertIn(result.status, (0, 1, 2, 4, 127), result.stderr_text())
            stray = set(result.files) - {EXCHANGE, SETTINGS}
            if result.status == 0:
                self.assertTrue({"expected", "empty selection"} & set(exchange), exchange)
            if result.status == 4:
                # Its own folder unknown: nothing read, nothing written.
                self.assertIn("untouched", exchange)
                self.assertIn("old", settings)
                self.assertIn("Varulo cannot find its own folder (", result.stderr_text())
            if result.status == 2:
                self.assertTrue({"absent", "emptied"} & set(exchange), exchange)
                last = result.stderr_text().rstrip("\n").split("\n")[-1]
                self.assertIn(f"{EXCHANGE} could not be written: ", last)
        self.assertEqual(stray, set(), "a temporary file was left behind")
        return exchange, settings

    # ---- the tests ----------------------------------------------------------------

    def scenarios(self):
        chains = Scenario(fixture("chains", "JWC_TEMP.TXT"), fixture("chains", "settings.dat"))
        self.assertEqual(chains.full.status, 0)
        refused = Scenario(fixture("zero_distance", "JWC_TEMP.TXT"),
                           fixture("zero_distance", "settings.dat"))
        self.assertEqual(refused.full.status, 1)
        # Read in more than one block: a read can fail midway through the file.
        large = Scenario(circles(40000), fixture("chains", "settings.dat"))
        self.assertEqual(large.full.status, 0)
        # Written out in blocks as it grows, then the rest at the end.
        streamed = Scenario(arcs(4), CHAINS)
        self.assertEqual(streamed.full.status, 0)
        self.assertGreater(len(streamed.full.exchange), 2 << 20)
        return {"ok": chains, "refused": refused, "read in blocks": large, "streamed": streamed}

    def test_every_failing_call_leaves_whole_files(self):
        seen = set()
        for label, scenario in self.scenarios().items():
            for own, name, when in self.points(scenario, own_files_only=label == "streamed"):
                for error in ERRORS:
                    with self.subTest(scenario=label, own_files=own, call=name, when=when,
                                      error=error):
                        with varulo.Folder(PROGRAM, scenario.exchange, scenario.settings) as f:
                            result = self.traced_run(f, f"{name}:error={error}:when={when}", own)
                        exchange, settings = self.check_run(scenario, result)
                        seen.update(exchange)
                        self.tried["failing calls"] += 1
        # The sweep reached the failures it is about.
        self.assertTrue({"expected", "absent", "untouched"} <= seen, seen)

    def test_a_kill_at_every_call_leaves_old_or_new_files(self):
        scenarios = self.scenarios()
        for label in ("ok", "streamed"):
            self.kill_at_every_call(label, scenarios[label])

    def kill_at_every_call(self, label, scenario):
        for own, name, when in self.points(scenario, own_files_only=label == "streamed"):
            with self.subTest(scenario=label, own_files=own, call=name, when=when):
                with varulo.Folder(PROGRAM, scenario.exchange, scenario.settings) as f:
                    result = self.traced_run(f, f"{name}:signal=KILL:when={when}", own)
                    self.check_run(scenario, result, killed=True)
                    self.assert_next_run_recovers(f, scenario)
                self.tried["kills at a call"] += 1

    def assert_next_run_recovers(self, folder, scenario):
        """The host writes its file afresh and starts the command again: a
        stale new file from the killed run is replaced, none is left."""
        folder.write(EXCHANGE, scenario.exchange)
        folder.write(SETTINGS, scenario.settings)
        result = folder.run(env=ENV)
        self.assertEqual(result.status, 0, result.stderr_text())
        self.assertEqual(result.exchange, scenario.full.exchange)
        self.assertEqual(sorted(result.files), sorted([EXCHANGE, SETTINGS]))

    def test_a_stale_new_file_outlives_a_run_without_writing_only(self):
        ok = self.scenarios()["ok"]
        refused = fixture("zero_distance", "settings.dat")
        precious = b"not the command's\r\n"
        with varulo.Folder(PROGRAM, ok.exchange, refused,
                           files={EXCHANGE + ".new": b"ci 0 0 1\r\nci 0", "other": precious}) as f:
            # Where a killed run's file stood, a link now: never written through.
            os.symlink(os.path.join(f.path, "other"), os.path.join(f.path, SETTINGS + ".new"))
            result = f.run(env=ENV)
            self.assertEqual(result.status, 1, result.stderr_text())
            self.assertEqual(result.exchange, ok.exchange)
            self.assertIn(EXCHANGE + ".new", result.files)  # left for the next writing run
            self.assertNotIn(SETTINGS + ".new", result.files)
            self.assertEqual(result.files["other"], precious)
            f.write(SETTINGS, ok.settings)
            result = f.run(env=ENV)
            self.assertEqual(result.status, 0, result.stderr_text())
            self.assertEqual(result.exchange, ok.full.exchange)
            self.assertEqual(sorted(result.files), sorted([EXCHANGE, SETTINGS, "other"]))

    def test_kills_during_a_long_write(self):
        # About half a second's work in either build.
        exchange = circles(60000 if sanitized(varulo.executable(PROGRAM)) else 300000)
        settings = varulo.settings_bytes(varulo.default_settings(r1=2.5))
        scenario = Scenario(exchange, settings, reads_may_fail=False)
        self.assertEqual(scenario.full.status, 0)
        with varulo.Folder(PROGRAM, exchange, settings) as f:
            start = time.monotonic()
            f.run(env=ENV, collect=False)
            whole = time.monotonic() - start
        outcomes = set()
        for k in range(10):
            moment = whole * (0.4 + 0.07 * k)
            with self.subTest(moment=round(moment, 3)):
                with varulo.Folder(PROGRAM, exchange, settings) as f:
                    proc = f.start(env=ENV)
                    time.sleep(moment)
                    proc.kill()
                    proc.communicate()
                    result = varulo.Result(proc.returncode, b"", b"", f.files())
                    if result.status == 0:
                        outcomes.add("finished")
                        self.assertEqual(result.exchange, scenario.full.exchange)
                        continue
                    exchange_kind, _ = self.check_run(scenario, result, killed=True)
                    outcomes.update(exchange_kind)
                    self.assert_next_run_recovers(f, scenario)
        # The moments fell before the exchange file was replaced, at least.
        self.assertIn("untouched", outcomes)

    def test_kills_in_the_middle_of_a_streamed_write(self):
        """Killed while its output goes into the new file, block by block:
        the host's file is as it was, and the next run replaces the new
        file left behind."""
        scenario = Scenario(arcs(40), CHAINS, reads_may_fail=False)
        self.assertEqual(scenario.full.status, 0)
        new = EXCHANGE + ".new"
        for megabytes in (1, 4, 12):
            with self.subTest(written=f"{megabytes} MB"):
                with varulo.Folder(PROGRAM, scenario.exchange, scenario.settings) as f:
                    path = os.path.join(f.path, new)
                    proc = f.start(env=ENV)
                    while proc.poll() is None and not (
                            os.path.exists(path) and os.path.getsize(path) >= megabytes << 20):
                        time.sleep(0.001)
                    proc.kill()
                    proc.communicate()
                    result = varulo.Result(proc.returncode, b"", b"", f.files())
                    self.assertIn(result.status, (-signal.SIGKILL, 128 + signal.SIGKILL),
                                  "the run ended before it was killed")
                    exchange_kind, _ = self.check_run(scenario, result, killed=True)
                    self.assertEqual(exchange_kind, ["untouched"])
                    # What was written of the output so far, in order.
                    self.assertIn(new, result.files)
                    self.assertTrue(scenario.full.exchange.startswith(result.files[new]))
                    self.assert_next_run_recovers(f, scenario)


if __name__ == "__main__":
    unittest.main(verbosity=2)
