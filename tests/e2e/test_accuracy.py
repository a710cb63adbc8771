"""varulo-host accuracy: how far what the command draws lies from the exact
offset, checked against the laws that the deviations follow (a = the first
semi-axis, k = the flatness, n = the divisions, delta = the step in radians):

  scaled ellipse (no line option)  |d| (1 - sqrt k)^2 / (1 + k), for |d| small beside b
  closed chain of lines            (pi^2 / 2 n^2) a max(1, |d| / (a k^2))
  open chain from an axis's end    |d| delta / (2 k), its ends' error, for n large

The tool measures from the curves themselves; the laws are independent of
it. Each table runs one drawing of many ellipses per distance and count.

Besides the laws, points of the trimmed true offset that are known exactly:
where an inward offset folds at the end of the major axis, the two
branches of the swallowtail cross on the axis, at x = a (1 - k^2) cos t
with sin^2 t = (d^2 / k^2 - a^2 k^2) / (a^2 (1 - k^2)); a flat ellipse's
offset has its tips at x = +-(a + d). The distance from such a point to
the chain that the command draws (read from varulo-batch) is a deviation
the tool must report, and where it is the largest, the one it reports.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import varulo  # noqa: E402

A = 100.0
RECORD = re.compile(
    r"^(circle|arc|ellipse|elliptic arc) (\d+): scaled (\S+) mm (\S+) %; lines (\d+): "
    r"(\S+) mm (\S+) %; within (\S+) mm: (\d+ divisions|more than 10000 divisions|not divided)"
    r"(?: \((\d+) within, but not (\d+)\))?(; folds)?$")
# Within a few per cent of the laws; the scaled law holds for |d| small.
CLOSE = 0.03


class Record:
    def __init__(self, line):
        m = RECORD.match(line)
        if m is None:
            raise AssertionError("not a record line: %r" % line)
        self.kind, self.number = m.group(1), int(m.group(2))
        self.scaled, self.scaled_share = float(m.group(3)), float(m.group(4))
        self.divisions = int(m.group(5))
        self.lines, self.lines_share = float(m.group(6)), float(m.group(7))
        self.tolerance = float(m.group(8))
        self.needs = m.group(9)
        # a count within the tolerance, and a larger one not
        self.unsteady = (int(m.group(10)), int(m.group(11))) if m.group(10) else None
        self.folds = m.group(12) is not None


def closed_law(k, d, n):
    return math.pi ** 2 / (2 * n * n) * A * max(1, abs(d) / (A * k * k))


def fold_corners(k, d):
    """Where the swallowtails at both ends of the major axis cross (the
    ellipse untilted, semi-axis A, relative to its centre)."""
    s2 = (d * d / (k * k) - A * A * k * k) / (A * A * (1 - k * k))
    x = A * (1 - k * k) * math.sqrt(1 - s2)
    return [(x, 0.0), (-x, 0.0)]


def tips(d):
    return [(A + d, 0.0), (-A - d, 0.0)]


def segment_distance(p, line):
    (x1, y1, x2, y2), (px, py) = line, p
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy
    t = 0 if length2 == 0 else max(0.0, min(1.0, ((px - x1) * dx + (py - y1) * dy) / length2))
    return math.hypot(px - (x1 + t * dx), py - (y1 + t * dy))


def drawn_chain(record, d, n):
    """The lines that the command draws for the record with the line option,
    relative to the record's centre."""
    result = varulo.run("varulo-batch", exchange=(record + "\r\n").encode("ascii"),
                        settings=varulo.default_settings(r1=d, cb3=1, sep=n))
    assert result.status == 0, result.stderr_text()
    cx, cy = (float(v) for v in record.split()[1:3])
    lines = []
    for text in result.exchange.decode("ascii").splitlines():
        fields = text.split()
        if len(fields) == 4 and not fields[0][0].isalpha():
            x1, y1, x2, y2 = (float(v) for v in fields)
            lines.append((x1 - cx, y1 - cy, x2 - cx, y2 - cy))
    return lines


class Accuracy(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="varulo-accuracy-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def host(self, *args):
        env = dict(os.environ, WINEDEBUG="-all")
        return subprocess.run(varulo.emulator() + [varulo.executable("varulo-host"), *args],
                              cwd=self.folder, env=env, capture_output=True, timeout=600)

    def measure(self, records, *options):
        with open(os.path.join(self.folder, "drawing.txt"), "wb") as f:
            f.write("".join(r + "\r\n" for r in records).encode("ascii"))
        proc = self.host("accuracy", "drawing.txt", *options)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode("utf-8", "replace"))
        lines = proc.stdout.decode("utf-8").splitlines()
        self.assertEqual(len(lines), len(records), lines)
        return lines

    def ellipses(self, table, d, n, tolerance=1000):
        """Whole ellipses of flatness k from parameter 0 (a vertex at each end
        of the major axis, where the chain's error is largest)."""
        lines = self.measure(["ci 0 0 100 0 360 %r 0" % k for k in table], "--distance", repr(d),
                             "--divisions", str(n), "--tolerance", repr(tolerance))
        return [Record(line) for line in lines]

    def assertLaw(self, measured, law):
        self.assertLess(abs(measured / law - 1), CLOSE, "measured %g, law %g" % (measured, law))

    def test_the_scaled_ellipse_falls_short_by_its_law(self):
        flatness = [0.9, 0.7, 0.5, 0.3, 0.2, 0.1, 0.05]
        for sign in (1, -1):
            # |d| a hundredth of the smaller semi-axis of the flattest
            d = sign * 0.05
            for k, r in zip(flatness, self.ellipses(flatness, d, 72)):
                with self.subTest(k=k, d=d):
                    law = abs(d) * (1 - math.sqrt(k)) ** 2 / (1 + k)
                    self.assertLaw(r.scaled, law)
                    self.assertAlmostEqual(r.scaled_share, 100 * r.scaled / abs(d),
                                           delta=0.002 * r.scaled_share)

    def test_the_closed_chain_deviates_by_its_law(self):
        # (flatness, distance, divisions): the curve's own chords where |d| is
        # small beside a k^2, the vertices' overshoot where it is large
        table = [(0.9, 5, 12), (0.9, -30, 72), (0.5, 5, 72), (0.5, -5, 72), (0.5, 20, 1000),
                 (0.5, 5, 10000), (0.2, 50, 360), (0.2, 30, 1000), (0.2, -1, 360),
                 (0.1, 10, 1000), (0.05, 10, 2000), (0.05, 2, 5000), (0.05, -0.1, 1000)]
        for k, d, n in table:
            with self.subTest(k=k, d=d, n=n):
                r, = self.ellipses([k], d, n)
                self.assertEqual((r.kind, r.divisions, r.folds), ("ellipse", n, False))
                self.assertLaw(r.lines, closed_law(k, d, n))

    def test_an_open_chain_is_off_at_its_ends_by_its_law(self):
        for k, d, n in [(0.9, -5, 2000), (0.5, 5, 1000), (0.5, 5, 10000), (0.2, 5, 5000),
                        (0.05, 1, 10000)]:
            with self.subTest(k=k, d=d, n=n):
                lines = self.measure(["ci 0 0 100 0 90 %r 0" % k], "--distance", repr(d),
                                     "--divisions", str(n), "--tolerance", "1000")
                r = Record(lines[0])
                self.assertEqual(r.kind, "elliptic arc")
                self.assertLaw(r.lines, abs(d) * math.radians(90 / n) / (2 * k))

    def test_the_divisions_for_a_tolerance_follow_the_law(self):
        """The fewest n whose law is within the tolerance, give or take the
        few per cent by which the law and the curves differ."""
        for k, d, tolerance in [(0.5, 5, 0.01), (0.9, 2, 0.05), (0.2, 10, 0.01), (0.5, -5, 0.005)]:
            with self.subTest(k=k, d=d, tolerance=tolerance):
                r, = self.ellipses([k], d, 72, tolerance)
                needed = int(r.needs.split()[0])
                law = math.pi * math.sqrt(A * max(1, abs(d) / (A * k * k)) / (2 * tolerance))
                self.assertLess(abs(needed / law - 1), CLOSE, r.needs)
                self.assertEqual(r.tolerance, tolerance)

    def test_what_each_record_gets(self):
        lines = self.measure(
            ["ci 5 5 10", "ci 0 0 20 30 120 1 0", "ci 0 0 100 0 360 0.5 0",
             "ci 0 0 100 10 100 0.5 30", "ci 0 0 100 0 360 0.02 0", "ci 0 0 3 0 90 1 0"],
            "--distance", "-5", "--tolerance", "0.001")
        circle, arc, ellipse, elliptic, flat, small = lines
        self.assertEqual(circle, "circle 1: scaled 0 mm 0 %; lines 72: 0 mm 0 %; "
                                 "within 0.001 mm: not divided")
        self.assertEqual(arc, "arc 2: scaled 0 mm 0 %; lines 72: 0 mm 0 %; "
                              "within 0.001 mm: not divided")
        self.assertEqual(Record(ellipse).kind, "ellipse")
        self.assertEqual(Record(ellipse).needs, "703 divisions")  # the law: 702.5
        self.assertEqual(Record(elliptic).kind, "elliptic arc")
        self.assertFalse(Record(elliptic).folds)
        self.assertEqual(flat, "ellipse 5: nothing drawn")  # -5 uses up the 2 mm semi-axis
        self.assertEqual(small, "arc 6: nothing drawn")

    def test_an_inward_fold_is_named(self):
        # b^2 / a is 25 at flatness 0.5: -30 folds, -20 and +30 do not
        for d, folds in [(-30, True), (-20, False), (30, False), (-24.9, False), (-25.1, True)]:
            with self.subTest(d=d):
                r, = self.ellipses([0.5], d, 72)
                self.assertEqual(r.folds, folds)
                if folds:
                    # trimmed and cut, the chain stays within its regular error
                    self.assertLess(r.lines, 2 * closed_law(0.5, d, 72))

    def test_the_exact_corners_and_tips_are_measured(self):
        """In each record an exact point of the trimmed offset decides: the
        tool reports its distance from the chain; 100 km out as at the
        origin. (A sampled offset missed them: 0.0052 mm for the first.)"""
        table = [
            ("ci 0 0 100 0 360 0.2 0", -15, 159, fold_corners(0.2, -15)),
            ("ci 0 0 100 0 360 0.2 0", -15, 224, fold_corners(0.2, -15)),
            ("ci 1e8 1e8 100 0 360 0.2 0", -15, 159, fold_corners(0.2, -15)),
            ("ci 0 0 100 -30 200 0.05 0", -1, 72, fold_corners(0.05, -1)),
            ("ci 0 0 100 0 360 0.001 0", 1, 8, tips(1)),
            ("ci 0 0 100 -30 200 0.001 0", 1, 8, tips(1)),
        ]
        for record, d, n, points in table:
            with self.subTest(record=record, d=d, n=n):
                chain = drawn_chain(record, d, n)
                exact = max(min(segment_distance(p, line) for line in chain) for p in points)
                r = Record(self.measure([record], "--distance", repr(d), "--divisions", str(n),
                                        "--tolerance", "1000")[0])
                self.assertLess(abs(r.lines / exact - 1), 6e-4, (r.lines, exact))

    def test_far_from_the_origin_as_at_it(self):
        """100 km out the tool finds what it finds at the origin, to the
        digits that the commands carry there."""
        for n in (72, 10000):
            with self.subTest(n=n):
                near, far = (Record(line) for line in self.measure(
                    ["ci 0 0 0.97 0 360 0.044 0", "ci 1e8 1e8 0.97 0 360 0.044 0"],
                    "--distance", "2", "--divisions", str(n)))
                self.assertEqual(far.scaled, near.scaled)
                self.assertLess(abs(far.lines - near.lines), 1e-6, (far.lines, near.lines))
                self.assertEqual(far.needs, near.needs)

    def test_a_division_count_is_one_that_was_measured(self):
        """Near a fold more divisions are not always closer: the count given is
        within the tolerance, so are the next 16, the one before is not, and
        the counts named as within and not are so."""
        record, d, tolerance = "ci 0 0 100 0 360 0.2 0", -15, 0.012
        r = Record(self.measure([record], "--distance", repr(d), "--tolerance",
                                repr(tolerance))[0])
        count = int(r.needs.split()[0])
        self.assertIsNotNone(r.unsteady, r.needs)
        within, outside = r.unsteady
        self.assertLess(within, outside)
        self.assertLess(outside, count)
        expected = {count - 1: False, count: True, count + 16: True, within: True, outside: False}
        for n, holds in expected.items():
            with self.subTest(n=n):
                at, = self.measure([record], "--distance", repr(d), "--divisions", str(n),
                                   "--tolerance", "1000")
                self.assertEqual(Record(at).lines <= tolerance, holds, at)

    def test_more_than_10000_divisions(self):
        lines = self.measure(["ci 0 0 100 0 90 0.05 0"], "--distance", "5", "--tolerance",
                             "0.0001")
        self.assertEqual(Record(lines[0]).needs, "more than 10000 divisions")

    def test_bad_arguments(self):
        with open(os.path.join(self.folder, "a.txt"), "wb") as f:
            f.write(b"ci 0 0 100 0 360 0.5 0\r\n")
        cases = [
            (["accuracy", "missing.txt", "--distance", "5"], b"cannot read missing.txt"),
            (["accuracy", "a.txt"], b"--distance is missing"),
            (["accuracy", "--distance", "5"], b"no drawing given"),
            (["accuracy", "a.txt", "--distance", "0"], b"other than 0"),
            (["accuracy", "a.txt", "--distance", "five"], b"other than 0"),
            (["accuracy", "a.txt", "--distance", "5", "--divisions", "2"], b"from 3 to 10000"),
            (["accuracy", "a.txt", "--distance", "5", "--divisions", "10001"], b"from 3 to 10000"),
            (["accuracy", "a.txt", "--distance", "5", "--divisions", "7.5"], b"from 3 to 10000"),
            (["accuracy", "a.txt", "--distance", "5", "--tolerance", "-1"], b"above 0"),
            (["accuracy", "a.txt", "--distance", "5", "--tolerance"], b"needs a value"),
            (["accuracy", "a.txt", "--distance", "5", "--speed", "1"], b"unknown option --speed"),
            (["accuracy", "a.txt", "b.txt", "--distance", "5"], b"unexpected argument b.txt"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                proc = self.host(*args)
                self.assertEqual(proc.returncode, 1)
                self.assertIn(message, proc.stderr)
                self.assertEqual(proc.stdout, b"")


if __name__ == "__main__":
    unittest.main()
