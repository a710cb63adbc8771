"""The release package, as its users get it (make test-dist runs this after
make dist).

- Reproducible: the package built from two fresh clones of this checkout's
  HEAD, in folders of different names, at different times and in different
  time zones, is the same bytes, and SHA256SUMS names it; every entry is
  dated by HEAD's commit time (UTC).
- Used as a user would: the zip that make dist wrote, unpacked into a folder
  whose name is Japanese and has blanks, Varulo.exe run there under Wine in
  the Japanese locale on the demo drawing with the demo's settings, OK
  pressed in its window: it writes the exchange file and the settings file
  that varulo-batch writes for the same drawing and choices, and nothing
  else in the folder; the guide is UTF-8 with its mark and CR LF.
"""

import glob
import hashlib
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e", "support"))
os.environ.setdefault("VARULO_SOURCE", SOURCE)

import varulo  # noqa: E402
import wine  # noqa: E402
import xvfb  # noqa: E402

WINE_DIR = os.path.join(SOURCE, "build", "mingw", "wine")
WINE_RUN = os.path.join(SOURCE, "tests", "e2e", "support", "wine-run")
WINE_SESSION = os.path.join(SOURCE, "tests", "e2e", "support", "wine-session")
BATCH = os.path.join(SOURCE, "build", "release", "bin", "varulo-batch")


def built_package(folder, zone):
    """Clones HEAD into folder, makes the package there in the time zone
    zone; (name, zip bytes, sums)."""
    subprocess.run(["git", "clone", "--quiet", SOURCE, folder], check=True)
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    env["TZ"] = zone
    subprocess.run(["cmake", "--preset", "dist"], cwd=folder, check=True, capture_output=True,
                   env=env)
    subprocess.run(["cmake", "--build", "--preset", "dist"], cwd=folder, check=True,
                   capture_output=True, env=env)
    (package,) = glob.glob(os.path.join(folder, "dist", "Varulo-*-win64.zip"))
    with open(package, "rb") as f, open(os.path.join(folder, "dist", "SHA256SUMS")) as s:
        return os.path.basename(package), f.read(), s.read()


def the_package():
    found = glob.glob(os.path.join(SOURCE, "dist", "Varulo-*-win64.zip"))
    if len(found) != 1:
        raise unittest.SkipTest("make dist has not made dist/Varulo-<version>-win64.zip")
    return found[0]


class Reproducible(unittest.TestCase):
    def test_two_clones_give_the_same_bytes(self):
        work = tempfile.mkdtemp(prefix="varulo-dist-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        first = built_package(os.path.join(work, "first"), "UTC")
        time.sleep(2)  # another second on every clock
        second = built_package(os.path.join(work, "a second clone, elsewhere"), "Asia/Tokyo")
        name, data, sums = first
        self.assertEqual(second[0], name)
        self.assertEqual(hashlib.sha256(second[1]).hexdigest(), hashlib.sha256(data).hexdigest())
        self.assertEqual(sums, f"{hashlib.sha256(data).hexdigest()}  {name}\n")
        self.assertEqual(second[2], sums)
        commit = int(subprocess.run(["git", "-C", SOURCE, "show", "-s", "--format=%ct", "HEAD"],
                                    check=True, capture_output=True, text=True).stdout)
        t = time.gmtime(commit - commit % 2)  # a zip holds even seconds
        with zipfile.ZipFile(io.BytesIO(data)) as z:
            self.assertEqual({i.date_time for i in z.infolist()},
                             {(t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec)})


class AsAUserRunsIt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = the_package()
        if shutil.which("wine") is None:
            raise unittest.SkipTest("wine is missing")
        missing = xvfb.missing_tools()
        if missing:
            raise unittest.SkipTest("needs " + ", ".join(missing))
        if not os.access(BATCH, os.X_OK):
            raise unittest.SkipTest(f"{BATCH} is missing: make build first")
        subprocess.run(["sh", WINE_SESSION, "start", WINE_DIR], check=True, capture_output=True)
        cls.display = xvfb.Display(1024, 768)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        subprocess.run(["sh", WINE_SESSION, "stop", WINE_DIR], capture_output=True)

    def test_the_unpacked_command_draws_the_demo(self):
        root = tempfile.mkdtemp(prefix="varulo-user-")
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        home = os.path.join(root, "図面 ツール 2026")
        os.mkdir(home)
        with zipfile.ZipFile(self.package) as z:
            self.assertEqual(z.namelist(), ["Varulo/", "Varulo/Varulo.exe", "Varulo/Varulo.txt"])
            z.extractall(home)
        folder = os.path.join(home, "Varulo")
        with open(os.path.join(folder, "Varulo.txt"), "rb") as f:
            guide = f.read()
        self.assertTrue(guide.startswith(b"\xef\xbb\xbf"))
        self.assertFalse(b"\n" in guide.replace(b"\r\n", b""), "a line without CR")
        self.assertFalse(b"@" in guide, "a placeholder is left in the guide")
        self.assertIn("バージョン".encode(), guide)

        drawing = varulo_sample("demo-utf8.txt")
        settings = varulo_sample("demo.dat")
        for name, data in (("JWC_TEMP.TXT", drawing), ("Varulo.dat", settings)):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        env = dict(os.environ, WINEPREFIX=os.path.join(WINE_DIR, "prefix"), **self.display.env())
        proc = subprocess.Popen(["sh", WINE_RUN, os.path.join(folder, "Varulo.exe")],
                                cwd=tempfile.gettempdir(), env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            window = self.display.wait_for_windows(wine.NAME, alive=proc)[0]
            wine.client_area(self.display, window, (306, 392))
            wine.key(self.display, window, "Return")
            self.assertEqual(proc.wait(timeout=120), 0)
        finally:
            if proc.poll() is None:
                proc.kill()
            proc.wait()
            stderr = proc.stderr.read()
            proc.stderr.close()

        expected = batch_files(drawing, settings)
        self.assertEqual(sorted(os.listdir(folder)),
                         ["JWC_TEMP.TXT", "Varulo.dat", "Varulo.exe", "Varulo.txt"], stderr)
        for name in ("JWC_TEMP.TXT", "Varulo.dat"):
            with open(os.path.join(folder, name), "rb") as f:
                self.assertEqual(f.read(), expected[name], name)


def varulo_sample(name):
    with open(os.path.join(SOURCE, "samples", name), "rb") as f:
        return f.read()


def batch_files(drawing, settings):
    """What varulo-batch writes for the same drawing and choices, under the
    window's names."""
    work = tempfile.mkdtemp(prefix="varulo-dist-batch-")
    try:
        shutil.copy2(BATCH, work)
        with open(os.path.join(work, "JWC_TEMP.TXT"), "wb") as f:
            f.write(drawing)
        with open(os.path.join(work, "varulo-batch.dat"), "wb") as f:
            f.write(settings)
        subprocess.run([os.path.join(work, "varulo-batch")], cwd=tempfile.gettempdir(),
                       check=True, capture_output=True)
        out = {}
        for name, mine in (("JWC_TEMP.TXT", "JWC_TEMP.TXT"), ("Varulo.dat", "varulo-batch.dat")):
            with open(os.path.join(work, mine), "rb") as f:
                out[name] = f.read()
        return out
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
