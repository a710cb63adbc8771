"""varulo-host dump: the whole TJGdata after reading an exchange file, as JSON.

every_kind.txt holds every record kind; its dump must equal
tests/fixtures/reader/every_kind.json, key order included. Whatever the
bytes of the file, dump ends normally with one JSON object of finite numbers.
"""

import collections
import json
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import scratch  # noqa: E402
import varulo  # noqa: E402

TOP_KEYS = [
    "MojiCode", "Zusun", "WidF", "Jikukaku", "ZumenFile", "LGrpScale", "ZumenXsize",
    "ZumenYsize", "Mojisyu", "RGB", "AreaX1", "AreaY1", "AreaX2", "AreaY2", "CurLGrp",
    "CurLay", "CurCol", "CurLtp", "CurWid", "CurMjs", "CurMjsW", "CurMjsH", "CurMjsD",
    "CurMjsC", "CurFont", "IPoints", "IPointN", "LGrpStat", "LGrpName", "LayStat", "LayName",
    "EntNo", "EntSunLine", "EntLine", "EntCirc", "EntArc", "EntText", "EntPnt", "EntMark",
    "EntDim", "EntBlk", "EntSld2", "EntSld3", "EntSld4", "EntSldC", "EntSldE", "EntSldO",
    "EntSldG",
]
ATT = ["IPNo", "LGrp", "Lay", "Col", "Ltp", "Wid", "Attr"]
LINE = ["att", "CrvNo", "x1", "y1", "x2", "y2"]
TEXT = ["att", "no", "cc", "cn", "mw", "mh", "md", "x1", "y1", "x2", "y2", "fo", "st"]
ROUND = ["att", "Color", "cx", "cy", "cr", "he", "ka", "sa", "da"]
RECORD_KEYS = {
    "EntLine": LINE,
    "EntCirc": ["att", "cx", "cy", "cr"],
    "EntArc": ["att", "cx", "cy", "cr", "sa", "ea", "he", "ka"],
    "EntText": TEXT,
    "EntPnt": ["att", "px", "py"],
    "EntMark": ["att", "px", "py", "bai", "ang", "cod"],
    "EntDim": ["att", "lin", "txt"],
    "EntBlk": ["att", "px", "py", "nam"],
    "EntSld2": ["att", "Color", "x1", "y1", "x2", "y2"],
    "EntSld3": ["att", "Color", "x1", "y1", "x2", "y2", "x3", "y3"],
    "EntSld4": ["att", "Color", "x1", "y1", "x2", "y2", "x3", "y3", "x4", "y4"],
    "EntSldC": ROUND + ["fl"],
    "EntSldE": ROUND + ["fl"],
    "EntSldO": ROUND + ["ri"],
    "EntSldG": ROUND + ["ri"],
}


def reject_constant(name):
    raise ValueError(f"non-finite number {name} in the dump")


def parse(out):
    """The dump as ordered dictionaries; NaN and Infinity are refused."""
    return json.loads(out.decode("utf-8"), object_pairs_hook=collections.OrderedDict,
                      parse_constant=reject_constant)


class Dump(scratch.FolderTest):
    prefix = "varulo-dump-"

    def dump(self, name, data=None):
        """Runs dump on the file `name` of the folder (written first when data
        is given); the path is relative so that it means the same under Wine."""
        if data is not None:
            self.write(name, data)
        proc = self.host("dump", name)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode("utf-8", "replace"))
        return parse(proc.stdout)

    def fixture(self, name):
        with open(varulo.fixtures_dir("reader", name), "rb") as f:
            return f.read()

    def test_every_kind_matches_the_golden_file(self):
        got = self.dump("every_kind.txt", self.fixture("every_kind.txt"))
        want = parse(self.fixture("every_kind.json"))
        self.assertEqual(list(got), list(want))
        for key in want:  # OrderedDict equality: key order counts at every depth
            self.assertEqual(got[key], want[key], key)

    def test_keys_are_the_fields_in_declared_order(self):
        got = self.dump("every_kind.txt", self.fixture("every_kind.txt"))
        self.assertEqual(list(got), TOP_KEYS)
        self.assertEqual(list(got["EntSunLine"]), LINE)
        self.assertEqual(list(got["EntSunLine"]["att"]), ATT)
        self.assertEqual(list(got["Mojisyu"][0]), ["mw", "mh", "md", "mc"])
        self.assertEqual(list(got["IPoints"][0]), ["flg", "x", "y", "sta"])
        for key, fields in RECORD_KEYS.items():
            self.assertTrue(got[key], f"{key} is empty: every_kind.txt must hold one")
            for record in got[key]:
                self.assertEqual(list(record), fields, key)
                self.assertEqual(list(record["att"]), ATT, key)
        dim = got["EntDim"][0]
        self.assertEqual(list(dim["lin"]), LINE)
        self.assertEqual(list(dim["txt"]), TEXT)

    def test_a_file_that_cannot_be_read_is_refused(self):
        """Missing, a folder: a message naming the file, nothing on standard
        output, status 1."""
        os.mkdir(self.path("folder.txt"))
        for name in ("no_such_file.txt", "folder.txt"):
            with self.subTest(name=name):
                proc = self.host("dump", name)
                self.assertEqual(proc.returncode, 1)
                self.assertEqual(proc.stdout, b"")
                self.assertIn(f"varulo-host dump: cannot read {name}: ".encode(), proc.stderr)

    def test_names_come_whole_from_the_command_line(self):
        """A name with characters that no ANSI code page holds together, on
        Windows too: the wide command line's, not the ANSI one's."""
        name = "図面 ü.txt"
        fresh = self.dump(name, b"ci 0 0 1\r\n")
        self.assertEqual(len(fresh["EntCirc"]), 1)
        proc = self.host("dump", "無い ü.txt")
        self.assertEqual(proc.returncode, 1)
        self.assertIn("varulo-host dump: cannot read 無い ü.txt: ".encode(), proc.stderr)

    def test_empty_file_gives_the_fresh_object(self):
        fresh = self.dump("empty.txt", b"")
        self.assertFalse(fresh["MojiCode"])
        self.assertEqual(fresh["ZumenXsize"], 1189)
        self.assertEqual(len(fresh["RGB"]), 356)
        self.assertEqual(len(fresh["IPoints"]), 100)
        self.assertEqual(len(fresh["LayName"]), 256)
        self.assertEqual(fresh["EntNo"], [])

    def test_texts_escape_lone_surrogates_and_control_characters(self):
        text = 'ch 0 0 1 0 "a\ud800b\x01\x1f\\"\U0001F600\r\n'
        got = self.dump("texts.txt", b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass"))
        self.assertEqual(got["EntText"][0]["st"], 'a\ud800b\x01\x1f\\"\U0001F600')

    def test_hostile_input_ends_normally(self):
        rng = random.Random(11)
        cases = {
            "long_line": b'ch 0 0 1 0 "' + b"x" * (10 * 1024 * 1024) + b"\r\nci 0 0 1\r\n",
            "many_fields": b"hrgb" + b" 1" * 20000 + b"\r\nlgn" + b" n" * 20000 + b"\r\n",
            "overflow_and_nan": b"ci 1e999 NaN -1e999\r\nhk 1e999\r\nci 0 0 1 2 3 inf 1e-999\r\n",
            "nul_bytes": b"ci 0 0 1\x00\xff\r\nci 1 2 3\r\n",
            "broken_utf8": b"\xef\xbb\xbfch 0 0 1 0 \"\xc3\x28\xe2\x82\xf0\x90\x28\r\n",
            "broken_utf16": b"\xff\xfe\x00\xd8\x41\x00\x0a",
            "odd_utf16": b"\xfe\xff\x00c\x00i\x00",
            "random": bytes(rng.randrange(256) for _ in range(200000)),
            "random_records": "\r\n".join(
                " ".join(rng.choice(["ci", "sl", "pt", "ch", "lc10", "hp3", "msg", "#", "pl",
                                     "1", "-2.5", "1e999", "$F", "\"", "=", "ｶ", "\t"])
                         for _ in range(rng.randrange(12)))
                for _ in range(5000)).encode("utf-8"),
        }
        for name, data in cases.items():
            with self.subTest(name):
                got = self.dump(name + ".txt", data)
                self.assertEqual(list(got), TOP_KEYS)


if __name__ == "__main__":
    unittest.main()
