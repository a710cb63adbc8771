"""varulo-batch on hostile exchange and settings files: odd line breaks,
every byte-order mark, broken encodings, huge lines and field counts,
numbers out of range or in foreign spellings, extreme geometry.

Each case gives its exact output where it is short, or the properties of a
long one (how many commands of which kind); and in every case the exit
status, an output whose every line is a command of numbers that the reader
reads back (never "inf" or "nan"), and an end within a generous timeout.
"""

import math
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import varulo  # noqa: E402

PROGRAM = "varulo-batch"
BOM = b"\xef\xbb\xbf"
HEADER = [b"lg0", b"ly0", b"lc1", b"lt1"]  # the initial attributes, no line width
# The form FloatToStrN and IntToStrN write, and nothing else.
NUMBER = re.compile(rb"-?[0-9]+(\.[0-9]+)?(E-?[1-9][0-9]*)?\Z")
TIMEOUT = 900  # a bound on a run, not a measurement


def settings(**fields):
    values = {"r1": 2}
    values.update(fields)
    return varulo.default_settings(**values)


def out(*lines, bom=False):
    """The exchange file the command writes: the header, then the lines."""
    return (BOM if bom else b"") + b"".join(l + b"\r\n" for l in HEADER + list(lines))


def utf16(text, codec, mark):
    return mark + text.encode(codec)


def chain_of(output):
    """The command lines after the header, split into fields."""
    body = output[len(BOM):] if output.startswith(BOM) else output
    return [line.split(b" ") for line in body.split(b"\r\n")[len(HEADER):-1]]


def g15(v):
    """FloatToStrN of v for the values these cases meet: 15 digits."""
    text = "%.15g" % v
    if "e" in text:
        mantissa, exponent = text.split("e")
        text = mantissa + "E" + str(int(exponent))
    return text.encode()


# name -> (exchange bytes, settings, exact output or None, status)
CASES = {
    "nul_ends_the_text": (b"ci 0 0 10\r\n\0ci 0 0 20\r\n", settings(), out(b"ci 0 0 12"), 0),
    "lone_cr": (b"ci 0 0 10\rci 0 0 20", settings(), out(b"ci 0 0 12", b"ci 0 0 22"), 0),
    "mixed_breaks": (b"ci 0 0 1\nci 0 0 2\r\rci 0 0 3\r\n\nci 0 0 4", settings(),
                     out(b"ci 0 0 3", b"ci 0 0 4", b"ci 0 0 5", b"ci 0 0 6"), 0),
    "no_final_break": (b"ci 0 0 10", settings(), out(b"ci 0 0 12"), 0),
    "empty_file": (b"", settings(), out(), 0),
    "utf8_mark": (BOM + b"ci 0 0 10\r\n", settings(), out(b"ci 0 0 12", bom=True), 0),
    "utf8_mark_alone": (BOM, settings(), out(bom=True), 0),
    "utf16le_mark": (utf16("ci 0 0 10\r\n", "utf-16-le", b"\xff\xfe"), settings(),
                     out(b"ci 0 0 12"), 0),
    "utf16be_mark": (utf16("ci 0 0 10\r\n", "utf-16-be", b"\xfe\xff"), settings(),
                     out(b"ci 0 0 12"), 0),
    "utf16_odd_length": (utf16("ci 0 0 10\r\n", "utf-16-le", b"\xff\xfe") + b"\x00", settings(),
                         out(b"ci 0 0 12"), 0),
    # A broken sequence is one replacement character: a keyword it touches
    # is no keyword (four fields make a line, which is not offset), a number
    # no number (radius 0, offset to 2).
    "broken_utf8": (BOM + b"\xc3\x28ci 0 0 10\r\nci 0 0 \xff10\r\nci 0 0 10\xe2\x82\r\n"
                    b"ci 0 0 \xed\xa0\x80\r\nci 0 0 10\r\n", settings(),
                    out(b"ci 0 0 2", b"ci 0 0 2", b"ci 0 0 2", b"ci 0 0 12", bom=True), 0),
    # A lead byte without its trail byte never swallows the line break.
    "broken_cp932": (b"ci 0 0 10\x81\r\nci 0 0 20\r\nch 0 0 1 0 \"\x81\x7f\x82\xa0\xfd\r\n"
                     b"ci 0 0 30\r\n\x82", settings(),
                     out(b"ci 0 0 2", b"ci 0 0 22", b"ci 0 0 32"), 0),
    "ten_megabyte_text_line": (b"ch 0 0 1 0 \"" + b"x" * 10_000_000 + b"\r\nci 0 0 10\r\n",
                               settings(), out(b"ci 0 0 12"), 0),
    "ten_megabyte_number": (b"ci 0 0 " + b"1" * 10_000_000 + b"\r\n", settings(),
                            out(b"ci 0 0 2"), 0),
    "ten_megabyte_of_blanks": (b"ci 0 0" + b" " * 10_000_000 + b"10\r\n", settings(),
                               out(b"ci 0 0 12"), 0),
    # Eight or more fields after "ci" make an arc: the first seven count.
    "twenty_thousand_fields": (b"ci" + b" 1" * 20000 + b"\r\n", settings(),
                               out(b"ci 1 1 3 1 1 1 1"), 0),
    "twenty_thousand_lines_of_fields": (b"".join(b"%d 0 0 0 " % i + b"5 " * 50 + b"\r\n"
                                                 for i in range(20000)) + b"ci 0 0 10\r\n",
                                        settings(), out(b"ci 0 0 12"), 0),
    # Not numbers of the file: each reads as 0.
    "overflow": (b"ci 0 0 1e999\r\n", settings(), out(b"ci 0 0 2"), 0),
    "negative_overflow": (b"ci 0 0 -1e999\r\n", settings(), out(b"ci 0 0 2"), 0),
    "underflow": (b"ci 0 0 1e-400\r\n", settings(), out(b"ci 0 0 2"), 0),
    "nan": (b"ci 0 0 NaN\r\n", settings(), out(b"ci 0 0 2"), 0),
    "inf": (b"ci 0 0 inf\r\n", settings(), out(b"ci 0 0 2"), 0),
    "hex_float": (b"ci 0 0 0x1p3\r\n", settings(), out(b"ci 0 0 2"), 0),
    "centre_out_of_range": (b"ci 1e999 -1e999 10\r\n", settings(), out(b"ci 0 0 12"), 0),
    "largest_double": (b"ci 0 0 1.7976931348623157e308\r\n", settings(),
                       out(b"ci 0 0 1.79769313486231E308"), 0),
    # Extreme geometry: 1e308 stays a number; beyond it the curve is dropped.
    "radius_1e308": (b"ci 0 0 1e308\r\n", settings(), out(b"ci 0 0 1E308"), 0),
    "distance_1e308": (b"ci 0 0 10\r\n", settings(r1=1e308), out(b"ci 0 0 1E308"), 0),
    "radius_and_distance_1e308": (b"ci 0 0 1e308\r\nci 0 0 1\r\n", settings(r1=1e308),
                                  out(b"ci 0 0 1E308"), 0),
    "distance_minus_1e308": (b"ci 0 0 10\r\nci 0 0 100 0 90 0.5 0\r\n", settings(r1=-1e308),
                             out(), 0),
    "arc_radius_1e308": (b"ci 0 0 1e308 0 90 10 0\r\n", settings(), out(), 0),
    "flatness_1e-300": (b"ci 0 0 100 0 90 1e-300 0\r\n", settings(),
                        out(b"ci 0 0 102 0 90 " + g15((100 * 1e-300 - 100) / 102 + 1) + b" 0"), 0),
    "flatness_1e-300_in_lines": (b"ci 0 0 100 0 90 1e-300 0\r\n", settings(cb3=1, sep=72),
                                 None, 0),
    "angles_1e12_1e300": (b"ci 0 0 100 1e12 1e300 0.5 0\r\n", settings(),
                          out(b"ci 0 0 102 1000000000000 1E300 " + g15(52 / 102) + b" 0"), 0),
    "angles_1e12_1e300_in_lines": (b"ci 0 0 100 1e12 1e300 0.5 0\r\nci 0 0 100 1e300 1e12 0.5 0"
                                   b"\r\n", settings(cb3=1, sep=10000), None, 0),
    "full_circle_of_huge_angles": (b"ci 0 0 100 1e300 -1e300 1 0\r\n", settings(cb1=1),
                                   out(b"ci 0 0 102"), 0),
    "ten_thousand_divisions_of_100_ellipses": (b"ci 0 0 100 0 360 0.5 0\r\n" * 100,
                                               settings(cb3=1, sep=10000), None, 0),
    # Hostile settings: a distance that is no number is 0, which OK refuses.
    "distance_nan": (b"ci 0 0 10\r\n", settings(r1="NaN"), None, 1),
    "distance_1e999": (b"ci 0 0 10\r\n", settings(r1="1e999"), None, 1),
    "division_count_1e999": (b"ci 0 0 100 0 90 0.5 0\r\n", settings(cb3=1, sep="1e999"),
                             None, 0),
}


class Hostile(unittest.TestCase):
    def check_numbers(self, output):
        """Every line is a keyword (or, for a line, nothing) and numbers."""
        body = output[len(BOM):] if output.startswith(BOM) else output
        self.assertTrue(body.endswith(b"\r\n"))
        lines = body.split(b"\r\n")[:-1]
        for line in lines:
            fields = line.split(b" ")
            values = fields if NUMBER.match(fields[0]) else fields[1:]
            for v in values:
                self.assertRegex(v, NUMBER, line[:200])
        lowered = output.lower()
        self.assertNotIn(b"inf", lowered)
        self.assertNotIn(b"nan", lowered)
        return lines

    results = {}  # name -> Result: the long cases run once for all tests

    def run_case(self, name):
        exchange, dat, expected, status = CASES[name]
        if name not in self.results:
            self.results[name] = varulo.run(PROGRAM, exchange=exchange, settings=dat,
                                            timeout=TIMEOUT)
        result = self.results[name]
        self.assertEqual(result.status, status, result.stderr_text()[-2000:])
        if status != 0:
            self.assertEqual(result.exchange, exchange, "a refused OK touched the exchange file")
            return result
        self.check_numbers(result.exchange)
        if expected is not None:
            self.assertEqual(result.exchange, expected)
        saved = result.files[varulo.settings_name(PROGRAM)]
        self.check_numbers(saved)
        return result

    def test_cases(self):
        for name in CASES:
            with self.subTest(case=name):
                self.run_case(name)

    # The long outputs: what they hold rather than every byte.

    def test_flat_ellipse_in_lines_is_a_bounded_chain(self):
        chain = chain_of(self.run_case("flatness_1e-300_in_lines").exchange)
        # At most n + 1 lines of four finite numbers; coinciding ends dropped.
        self.assertLessEqual(len(chain), 73)
        for line in chain:
            self.assertEqual(len(line), 4, line)
            self.assertTrue(all(math.isfinite(float(v)) for v in line), line)

    def test_huge_angles_in_lines_are_bounded_chains(self):
        chain = chain_of(self.run_case("angles_1e12_1e300_in_lines").exchange)
        self.assertLessEqual(len(chain), 2 * 10001)
        self.assertTrue(all(len(line) == 4 for line in chain))

    def test_ten_thousand_divisions_of_100_full_ellipses(self):
        chain = chain_of(self.run_case("ten_thousand_divisions_of_100_ellipses").exchange)
        # A full ellipse is a closed chain of n lines.
        self.assertEqual(len(chain), 100 * 10000)
        first = chain[:10000]
        self.assertEqual(first[0][:2], first[-1][2:], "the chain is not closed")
        self.assertEqual(chain[10000:20000], first)

    def test_division_count_out_of_range_is_72(self):
        # 72 divisions of the open arc: 72 lines.
        chain = chain_of(self.run_case("division_count_1e999").exchange)
        self.assertEqual(len(chain), 72)


if __name__ == "__main__":
    unittest.main(verbosity=2)
