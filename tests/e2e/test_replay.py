"""varulo-host replay: every entity read from a file, sent back as commands.

all_kinds.txt holds every entity kind (a block and degenerate records
among them); its replay plain, with --polylines and with overrides must
equal the golden files beside it byte for byte. For every exchange-file
fixture, replaying the replay's output gives the same bytes again.
"""

import glob
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import scratch  # noqa: E402
import varulo  # noqa: E402

GOLDEN = [
    ("all_kinds.txt", [], "all_kinds.plain.out"),
    ("all_kinds.txt", ["--polylines"], "all_kinds.polylines.out"),
    ("all_kinds.txt", ["--override=3,16,10,7,9,5,4,255"], "all_kinds.override.out"),
    ("ansi_text.txt", [], "ansi_text.plain.out"),
]


def fixture(*parts):
    with open(varulo.fixtures_dir(*parts), "rb") as f:
        return f.read()


def exchange_fixtures():
    """Every exchange file among the fixtures of the reader and the replay."""
    names = []
    for sub in ("reader", "replay"):
        names += sorted(glob.glob(os.path.join(varulo.fixtures_dir(sub), "*.txt")))
    return names


class Replay(scratch.FolderTest):
    prefix = "varulo-replay-"

    def replay(self, name, *options):
        """The bytes that replay writes with -o, after checking its status."""
        out = name + ".out"
        proc = self.host("replay", name, *options, "-o", out)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode("utf-8", "replace"))
        return self.read(out)

    def test_golden_outputs(self):
        for source, options, golden in GOLDEN:
            with self.subTest(source=source, options=options):
                self.write(source, fixture("replay", source))
                self.assertEqual(self.replay(source, *options), fixture("replay", golden))

    def test_output_keeps_the_encoding_of_the_input(self):
        self.write("utf8.txt", fixture("replay", "all_kinds.txt"))
        self.assertTrue(self.replay("utf8.txt").startswith(b"\xef\xbb\xbfbz\r\n"))
        self.write("ansi.txt", fixture("replay", "ansi_text.txt"))
        out = self.replay("ansi.txt")
        self.assertIn("円の複線".encode("cp932"), out)
        self.assertFalse(out.startswith(b"\xef\xbb\xbf"))

    def test_every_line_ends_with_cr_lf(self):
        for source, options, _ in GOLDEN:
            with self.subTest(source=source, options=options):
                self.write(source, fixture("replay", source))
                out = self.replay(source, *options)
                self.assertTrue(out.endswith(b"\r\n"))
                self.assertEqual(out.count(b"\n"), out.count(b"\r\n"))
                self.assertEqual(out.count(b"\r"), out.count(b"\r\n"))

    def test_standard_output_carries_the_same_bytes(self):
        self.write("all_kinds.txt", fixture("replay", "all_kinds.txt"))
        proc = self.host("replay", "all_kinds.txt", "--polylines")
        self.assertEqual(proc.returncode, 0)
        self.assertEqual(proc.stdout, fixture("replay", "all_kinds.polylines.out"))

    def test_round_trip_is_stable(self):
        for source in exchange_fixtures():
            name = os.path.basename(source)
            with self.subTest(fixture=name):
                self.write(name, fixture(os.path.basename(os.path.dirname(source)), name))
                first = self.replay(name)
                self.write("again.txt", first)
                self.assertEqual(self.replay("again.txt"), first)

    def test_empty_file_replays_the_fresh_object(self):
        # Nothing to send: only the host's current layer group and layer.
        self.write("empty.txt", b"")
        self.assertEqual(self.replay("empty.txt"), b"lg0\r\nly0\r\n")

    def test_what_cannot_be_read_or_written_is_a_failure(self):
        """A message that names the file, status 1, and no output file."""
        self.write("a.txt", b"ci 0 0 1\r\n")
        os.mkdir(self.path("folder.txt"))
        cases = [
            (["no_such_file.txt", "-o", "out.txt"], "cannot read no_such_file.txt: "),
            (["folder.txt", "-o", "out.txt"], "cannot read folder.txt: "),
            (["no_such_file.txt"], "cannot read no_such_file.txt: "),
            (["a.txt", "-o", os.path.join("missing", "out.txt")],
             os.path.join("missing", "out.txt") + " could not be written: "),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                proc = self.host("replay", *args)
                self.assertEqual(proc.returncode, 1)
                self.assertEqual(proc.stdout, b"")
                self.assertIn(("varulo-host replay: " + message).encode(), proc.stderr)
                self.assertFalse(os.path.exists(self.path("out.txt")))

    def test_bad_arguments_are_refused(self):
        self.write("a.txt", b"ci 0 0 1\r\n")
        eight = b"--override= takes eight whole numbers"
        cases = [
            (["replay"], b"no file given"),
            (["replay", "a.txt", "--override=1,2,3"], eight),
            (["replay", "a.txt", "--override=1,2,3,4,5,6,7,x"], eight),
            (["replay", "a.txt", "--override=1,2,3,4,5,6,7,8,9"], eight),
            (["replay", "a.txt", "-o"], b"-o needs a value"),
            (["replay", "a.txt", "--what"], b"unknown option --what"),
            (["replay", "a.txt", "b.txt"], b"unexpected argument b.txt"),
            (["replay", "-a.txt"], b"unexpected argument -a.txt"),
        ]
        for args, why in cases:
            with self.subTest(args=args):
                proc = self.host(*args)
                self.assertEqual(proc.returncode, 2)
                self.assertEqual(proc.stdout, b"")
                self.assertIn(b"varulo-host replay: " + why, proc.stderr)
                self.assertIn(b"usage: varulo-host replay FILE", proc.stderr)


if __name__ == "__main__":
    unittest.main()
