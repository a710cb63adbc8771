"""The same bytes under a German locale (decimal comma, other collation) as
under the C locale; and the system's reasons in a message in the user's
language.

A locale de_DE.UTF-8 is generated into a temporary folder (localedef) and
put in force inside each process by a small preloaded library that calls
setlocale(LC_ALL, "") and sets the C++ global locale before main: Varulo
never does so itself, so without it the environment alone would prove
nothing. Under both locales the test compares varulo-batch's exchange and
settings files and its messages on the batch fixtures, varulo-host replay
and dump on the exchange fixtures, and runs every unit test executable.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import varulo  # noqa: E402

LOCALE = "de_DE.UTF-8"
HERE = os.path.dirname(os.path.abspath(__file__))


def compiler():
    for name in ("c++", "g++", "clang++"):
        if shutil.which(name):
            return name
    return None


def built_locale(source, name):
    """A temporary folder holding the locale `name` (for LOCPATH), built by
    localedef from `source` in UTF-8, and a sanitizer suppression file
    beside it; the test is skipped where it cannot be built."""
    if shutil.which("localedef") is None:
        raise unittest.SkipTest("localedef is missing (package locales)")
    folder = tempfile.mkdtemp(prefix="varulo-locale-")
    proc = subprocess.run(["localedef", "-i", source, "-f", "UTF-8", os.path.join(folder, name)],
                          capture_output=True)
    if not os.path.isdir(os.path.join(folder, name)):
        shutil.rmtree(folder, ignore_errors=True)
        raise unittest.SkipTest(f"localedef cannot build {source}: "
                                + proc.stderr.decode("utf-8", "replace").strip())
    # glibc keeps a small allocation of the locale's name for good.
    suppressions = os.path.join(folder, "lsan.supp")
    with open(suppressions, "w") as f:
        f.write("leak:__argz_add_sep\n")
    return folder, suppressions


def quiet_sanitizer(suppressions):
    return {"LSAN_OPTIONS": "print_suppressions=0:suppressions=" + suppressions}


class GermanLocale(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if varulo.emulator():
            raise unittest.SkipTest("under Wine the locale is Windows' own, not the environment's")
        cxx = compiler()
        if cxx is None:
            raise unittest.SkipTest("no C++ compiler to build the locale preload")
        cls.dir, cls.suppressions = built_locale("de_DE", LOCALE)
        cls.preload = os.path.join(cls.dir, "use_locale.so")
        subprocess.run([cxx, "-shared", "-fPIC", "-O1", "-o", cls.preload,
                        os.path.join(HERE, "support", "use_locale.cpp")], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def environments(self):
        c = {"LC_ALL": "C", "LANG": "C"}
        german = {"LC_ALL": LOCALE, "LANG": LOCALE, "LOCPATH": self.dir,
                  "LD_PRELOAD": self.preload,
                  # The sanitizer runtime must otherwise be the first library.
                  "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0",
                  **quiet_sanitizer(self.suppressions)}
        return c, german

    def test_the_locale_has_a_decimal_comma(self):
        _, german = self.environments()
        env = dict(os.environ, **german)
        del env["LD_PRELOAD"]
        proc = subprocess.run(["printf", "%.1f", "0.5"], env=env, capture_output=True)
        self.assertEqual(proc.stdout, b"0,5")

    def test_batch_writes_the_same_bytes(self):
        cases = sorted(os.listdir(varulo.fixtures_dir("batch")))
        self.assertTrue(cases)
        for case in cases:
            with self.subTest(case=case):
                def read(name):
                    path = varulo.fixtures_dir("batch", case, name)
                    return open(path, "rb").read() if os.path.isfile(path) else None
                runs = [varulo.run("varulo-batch", exchange=read("JWC_TEMP.TXT"),
                                   settings=read("settings.dat"), env=env)
                        for env in self.environments()]
                self.assertEqual(runs[1].status, runs[0].status, runs[1].stderr_text())
                self.assertEqual(runs[1].files, runs[0].files)
                # A message names the run's own folder, which differs.
                said = [re.sub(rb"varulo-e2e-[^/\\]+", b"FOLDER", r.stderr) for r in runs]
                self.assertEqual(said[1], said[0])

    def test_fractional_settings_and_output(self):
        settings = varulo.default_settings(rm=3, r3=-0.125, r1=1e-5, r2=123456.789, cb3=1, sep=7)
        exchange = b"ci 0.5 -0.25 100.125 10.5 80.25 0.5 12.5\r\nci 1.5 2.5 3.75\r\n"
        runs = [varulo.run("varulo-batch", exchange=exchange, settings=settings, env=env)
                for env in self.environments()]
        self.assertEqual(runs[0].status, 0, runs[0].stderr_text())
        self.assertEqual(runs[1].files, runs[0].files)
        self.assertIn(b".", runs[0].exchange)
        self.assertNotIn(b",", runs[0].exchange)

    def host(self, env, *args):
        proc = subprocess.run([varulo.executable("varulo-host"), *args], env=dict(os.environ, **env),
                              capture_output=True, timeout=300)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode("utf-8", "replace"))
        return proc.stdout

    def test_host_replay_and_dump_write_the_same_bytes(self):
        files = sorted(glob.glob(varulo.fixtures_dir("replay", "*.txt"))
                       + glob.glob(varulo.fixtures_dir("reader", "*.txt")))
        self.assertTrue(files)
        for path in files:
            for command in (["replay", path], ["replay", path, "--polylines"], ["dump", path]):
                with self.subTest(command=" ".join(command[:1] + command[2:]),
                                  file=os.path.basename(path)):
                    c, german = self.environments()
                    self.assertEqual(self.host(german, *command), self.host(c, *command))

    def test_unit_tests_pass(self):
        tests = sorted(glob.glob(os.path.join(varulo.bin_dir(), "test_*")))
        self.assertTrue(tests, "no unit test executables")
        _, german = self.environments()
        for test in tests:
            with self.subTest(test=os.path.basename(test)):
                proc = subprocess.run([test, "--gtest_brief=1"], env=dict(os.environ, **german),
                                      capture_output=True, timeout=600)
                self.assertEqual(proc.returncode, 0,
                                 proc.stdout.decode("utf-8", "replace")[-3000:])


class JapaneseReasons(unittest.TestCase):
    """A Japanese user reads the system's reason inside a message in
    Japanese, as the environment's locale names it."""

    @classmethod
    def setUpClass(cls):
        if varulo.emulator():
            raise unittest.SkipTest("under Wine the reasons are Windows' own")
        name = "ja_JP.UTF-8"
        cls.dir, suppressions = built_locale("ja_JP", name)
        cls.japanese = {"LC_ALL": name, "LANG": name, "LOCPATH": cls.dir, "LANGUAGE": "",
                        **quiet_sanitizer(suppressions)}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def reason(self, env):
        """What varulo-batch says of an exchange file that is a loop of links."""
        with varulo.Folder("varulo-batch", settings=varulo.default_settings(r1=2)) as folder:
            os.symlink(varulo.EXCHANGE, os.path.join(folder.path, varulo.EXCHANGE))
            result = folder.run(env=env)
        self.assertEqual(result.status, 5, result.stderr_text())
        return re.search(r"（(.*)）", result.stderr_text()).group(1)

    def test_the_reason_in_the_users_language(self):
        translated = self.reason(self.japanese)
        if translated == "Too many levels of symbolic links":
            self.skipTest("the C library has no Japanese texts (package libc-l10n)")
        self.assertEqual(translated, "シンボリックリンクの階層が多すぎます")
        for env in ({"LC_ALL": "C", "LANG": "C"}, {"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"}):
            with self.subTest(locale=env["LC_ALL"]):
                self.assertEqual(self.reason(env), "Too many levels of symbolic links")


if __name__ == "__main__":
    unittest.main(verbosity=2)
