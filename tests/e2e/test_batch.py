"""varulo-batch on fixture drawings: the exchange file it writes back, its
exit status, what it prints and the settings file it leaves.

Each folder of tests/fixtures/batch/ is one case:
  JWC_TEMP.TXT  the exchange file the host wrote (none: no exchange file)
  settings.dat  the settings file (none: no settings file)
  expected.TXT  JWC_TEMP.TXT after the run (none: left as it was)
  expected.dat  the settings file after the run (none: as settings.dat)

VARULO_UPDATE_GOLDEN=1 rewrites the expected files from the run.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import varulo  # noqa: E402

PROGRAM = "varulo-batch"
REFUSAL = "複線間隔に「0」を指定しないで下さい。"
NO_EXCHANGE = ("JWC_TEMP.TXT がありません。\nVarulo は CAD から起動してください。"
               "何も作図せずに終わります。\n")

# case -> exit status
CASES = {
    "five_lines": 0,            # the five-line example: lg, ly, lc, lt and one circle
    "five_lines_aux": 0,        # the same in the auxiliary colour, restored after
    "paper_scale": 0,           # "bz" first, the current attributes, a line width
    "empty_selection": 0,       # no circle or arc: the attribute commands alone
    "missing_exchange": 5,      # no exchange file: not started by the host, nothing made
    "chains": 0,                # elliptic arcs as chains of lines, circles and round arcs as they are
    "full_chains": 0,           # both options: closed chains from parameter 0, full circles
    "full_inward": 0,           # inward, full circle option: used-up curves are dropped
    "folds": 0,                 # inward beyond b^2/a: the chains' loops cut, the same bits on Windows
    "spikes": 0,                # very flat ellipses outwards: the sharp turns bevelled
    "utf8": 0,                  # read as UTF-8, written back as UTF-8 with its mark
    "zero_distance": 1,         # the selected slot is 0: refused, nothing written
    "no_settings": 1,           # defaults: slot 1 is 0, refused; the defaults are saved
}


def fixture(case, name):
    path = varulo.fixtures_dir("batch", case, name)
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def update(case, name, data):
    path = varulo.fixtures_dir("batch", case, name)
    if data is None:
        if os.path.exists(path):
            os.remove(path)
        return
    with open(path, "wb") as f:
        f.write(data)


class Batch(unittest.TestCase):
    def run_case(self, case):
        exchange = fixture(case, "JWC_TEMP.TXT")
        settings = fixture(case, "settings.dat")
        result = varulo.run(PROGRAM, exchange=exchange, settings=settings)
        saved = result.files.get(varulo.settings_name(PROGRAM))
        if os.environ.get("VARULO_UPDATE_GOLDEN") == "1":
            changed = result.exchange if result.exchange != exchange else None
            update(case, "expected.TXT", changed)
            update(case, "expected.dat", saved if saved != settings else None)
        return exchange, settings, result, saved

    def test_cases(self):
        for case, status in CASES.items():
            with self.subTest(case=case):
                exchange, settings, result, saved = self.run_case(case)
                self.assertEqual(result.status, status, result.stderr_text())
                expected = fixture(case, "expected.TXT")
                if status == 0:
                    self.assertIsNotNone(expected, "a golden file is missing")
                    self.assertEqual(result.exchange, expected)
                    self.assertTrue(result.stderr_text().endswith("完了\n"), result.stderr_text())
                else:
                    self.assertEqual(result.exchange, exchange, "the exchange file was touched")
                    self.assertTrue(result.stderr_text().endswith(
                        REFUSAL + "\n" if status == 1 else NO_EXCHANGE), result.stderr_text())
                    self.assertNotIn("完了", result.stderr_text())
                want_saved = fixture(case, "expected.dat") or settings
                self.assertEqual(saved, want_saved)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(sorted(result.files),
                                 sorted([varulo.EXCHANGE, varulo.settings_name(PROGRAM)])
                                 if result.exchange is not None
                                 else [varulo.settings_name(PROGRAM)])

    def test_golden_files_have_no_stray_cases(self):
        folders = sorted(os.listdir(varulo.fixtures_dir("batch")))
        self.assertEqual(folders, sorted(CASES))

    def test_unwritable_exchange_file_is_not_reported_as_done(self):
        # A folder where the new file should go, which cannot be removed: the
        # exchange file cannot be replaced. The status line says so last,
        # then the message.
        with varulo.Folder(PROGRAM, exchange=b"ci 0 0 10\r\n",
                           settings=varulo.default_settings(r1=2)) as folder:
            os.mkdir(os.path.join(folder.path, varulo.EXCHANGE + ".new"))
            folder.write(os.path.join(varulo.EXCHANGE + ".new", "inside"), b"x")
            result = folder.run()
        self.assertEqual(result.status, 2, result.stderr_text())
        lines = result.stderr_text().split("\n")
        self.assertEqual(lines[-4], "JWC_TEMP.TXT に書き込めませんでした", lines)
        self.assertIn("JWC_TEMP.TXT に書き込めませんでした（", lines[-3])
        self.assertTrue(lines[-3].endswith("）。"), lines)
        self.assertEqual(lines[-2], "元のファイルは削除しました。CAD には何も作図されません。", lines)
        self.assertNotIn(varulo.EXCHANGE, result.files)

    def test_saved_settings_read_back_the_same(self):
        values = varulo.default_settings(left=-30, top=7, rm=12, r12=-0.25, r1=1e-5,
                                         r20=123456.789, cb1=1, cb3=1, sep=10000)
        settings = varulo.settings_bytes(values)
        result = varulo.run(PROGRAM, exchange=b"", settings=settings)
        self.assertEqual(result.status, 0, result.stderr_text())
        saved = result.files[varulo.settings_name(PROGRAM)]
        self.assertEqual(saved.decode("utf-8-sig").split("\r\n")[:27],
                         ["-30", "7", "12", "1E-5"] + ["0"] * 10 + ["-0.25"] + ["0"] * 7
                         + ["123456.789", "1", "0", "1", "10000"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
