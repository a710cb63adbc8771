"""varulo-host render: exchange files drawn as one SVG picture.

tests/fixtures/host/every_kind.txt holds one entity of every kind with
round numbers; its picture is read back with xml.etree and every element
checked against the record it stands for. Elliptic arcs are checked as
curves: the SVG arc through the path's end points, radii and flags must
run through the record's own points (its middle among them), for many
random arcs. The picture is then opened in real headless Chromium.
"""

import math
import os
import random
import re
import sys
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import chromium  # noqa: E402
import scratch  # noqa: E402
import varulo  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
GREYS = {"#a3a3a3", "#9a9a9a", "#d6d6d6", "none"}
NUMBER = r"-?[0-9.]+(?:e[-+]?[0-9]+)?"


def fixture(name):
    with open(varulo.fixtures_dir("host", name), "rb") as f:
        return f.read()


def ellipse_point(cx, cy, r, he, ka, t):
    """EllipsePtDeg: the point of parameter t (degrees) of the tilted ellipse."""
    t, ka = math.radians(t), math.radians(ka)
    x, y = r * math.cos(t), r * he * math.sin(t)
    return cx + math.cos(ka) * x - math.sin(ka) * y, cy + math.sin(ka) * x + math.cos(ka) * y


def numbers(text):
    return [float(v) for v in re.findall(NUMBER, text)]


def svg_arc_centre(x1, y1, rx, ry, phi, large, sweep, x2, y2):
    """The centre parametrisation of an SVG arc (the W3C's implementation notes'
    conversion from end points): centre, start angle and sweep, degrees."""
    p = math.radians(phi)
    c, s = math.cos(p), math.sin(p)
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    x1p, y1p = c * dx + s * dy, -s * dx + c * dy
    scale = x1p ** 2 / rx ** 2 + y1p ** 2 / ry ** 2
    if scale > 1:
        rx, ry = rx * math.sqrt(scale), ry * math.sqrt(scale)
    num = rx ** 2 * ry ** 2 - rx ** 2 * y1p ** 2 - ry ** 2 * x1p ** 2
    den = rx ** 2 * y1p ** 2 + ry ** 2 * x1p ** 2
    coef = math.sqrt(max(0.0, num / den)) * (-1 if large == sweep else 1)
    cxp, cyp = coef * rx * y1p / ry, -coef * ry * x1p / rx
    cx = c * cxp - s * cyp + (x1 + x2) / 2
    cy = s * cxp + c * cyp + (y1 + y2) / 2
    ux, uy = (x1p - cxp) / rx, (y1p - cyp) / ry
    vx, vy = (-x1p - cxp) / rx, (-y1p - cyp) / ry
    theta = math.degrees(math.atan2(uy, ux))
    delta = math.degrees(math.atan2(ux * vy - uy * vx, ux * vx + uy * vy))
    if sweep == 0 and delta > 0:
        delta -= 360
    if sweep == 1 and delta < 0:
        delta += 360
    return (cx, cy, rx, ry, phi), theta, delta


def svg_arc_point(geometry, theta):
    cx, cy, rx, ry, phi = geometry
    p, t = math.radians(phi), math.radians(theta)
    return (cx + rx * math.cos(p) * math.cos(t) - ry * math.sin(p) * math.sin(t),
            cy + rx * math.sin(p) * math.cos(t) + ry * math.cos(p) * math.sin(t))


class Picture:
    def __init__(self, text):
        self.root = ET.fromstring(text)
        self.groups = self.root.findall(SVG + "g")

    def of(self, group, cls):
        return [e for e in self.groups[group].iter() if e.get("class") == cls]


class Render(scratch.FolderTest):
    prefix = "varulo-render-"

    def render(self, *names):
        proc = self.host("render", *names, "--svg", "out.svg")
        self.assertEqual(proc.returncode, 0, proc.stderr.decode("utf-8", "replace"))
        with open(self.path("out.svg"), "rb") as f:
            return f.read()

    def every_kind(self):
        self.write("every_kind.txt", fixture("every_kind.txt"))
        self.write("after.txt", fixture("every_kind.txt"))
        return Picture(self.render("every_kind.txt", "after.txt"))

    def assertPoint(self, actual, expected, places=9):
        self.assertAlmostEqual(actual[0], expected[0], places=places)
        self.assertAlmostEqual(actual[1], expected[1], places=places)

    def check_arc(self, d, record):
        """The path draws the record's arc: from its start to its end point
        through its middle, on the record's ellipse (y negated)."""
        cx, cy, r, sa, ea, he, ka = record
        values = numbers(d)
        self.assertTrue(d.startswith("M") and " A" in d, d)
        x1, y1, rx, ry, phi, large, sweep, x2, y2 = values
        start = ellipse_point(cx, cy, r, he, ka, sa)
        end = ellipse_point(cx, cy, r, he, ka, ea)
        self.assertPoint((x1, -y1), start)
        self.assertPoint((x2, -y2), end)
        self.assertAlmostEqual(rx, abs(r))
        self.assertAlmostEqual(ry, abs(r * he))
        geometry, theta, delta = svg_arc_centre(x1, y1, rx, ry, phi, int(large), int(sweep), x2, y2)
        self.assertPoint(geometry[:2], (cx, -cy), places=6)
        span = (ea - sa) % 360
        for k in (1, 2, 3):
            on_record = ellipse_point(cx, cy, r, he, ka, sa + span * k / 4)
            on_svg = svg_arc_point(geometry, theta + delta * k / 4)
            self.assertPoint((on_svg[0], -on_svg[1]), on_record, places=6)

    def test_every_kind_is_drawn_where_its_record_says(self):
        p = self.every_kind()
        self.assertEqual([g.get("class") for g in p.groups], ["file before", "file after"])
        for g in (0, 1):
            line, = p.of(g, "line")
            self.assertEqual([float(line.get(k)) for k in ("x1", "y1", "x2", "y2")], [0, 0, 100, 0])
            circle, = p.of(g, "circle")  # the circle of radius -5 is not drawn
            self.assertEqual([float(circle.get(k)) for k in ("cx", "cy", "r")], [50, -50, 20])
            arcs = p.of(g, "arc")
            self.assertEqual(len(arcs), 4)
            records = [(150, 50, 30, 0, 90, 1, 0), (150, -50, 40, 30, 300, 0.5, 20),
                       (250, -50, 30, 300, 60, 1, 0), (330, -50, 20, 10, 100, -0.5, 0)]
            for arc, record in zip(arcs, records):
                self.check_arc(arc.get("d"), record)
            ellipse, = p.of(g, "ellipse")
            self.assertEqual([float(ellipse.get(k)) for k in ("cx", "cy", "rx", "ry")],
                             [250, -50, 30, 15])
            self.assertEqual(numbers(ellipse.get("transform")), [-30, 250, -50])
            text, = p.of(g, "text")
            self.assertEqual(text.text, "Hi 図")
            self.assertEqual([float(text.get(k)) for k in ("x", "y", "font-size")], [10, 80, 5])
            self.assertEqual(numbers(text.get("transform")), [-45, 10, 80])
            # three half-width characters of 2, one full-width of 4, three gaps of 0.5
            self.assertAlmostEqual(float(text.get("textLength")), 11.5)
            point, = p.of(g, "point")
            self.assertEqual([float(point.get("cx")), float(point.get("cy"))], [300, 0])
            mark, = p.of(g, "mark")
            strokes = numbers(mark.get("d"))
            self.assertAlmostEqual(sum(strokes[0::2]) / 4, 310)
            self.assertAlmostEqual(sum(strokes[1::2]) / 4, -10)
            dim, = p.of(g, "dimension")
            dim_line, = [e for e in dim if e.get("class") == "dimension-line"]
            dim_text, = [e for e in dim if e.get("class") == "dimension-text"]
            self.assertEqual([float(dim_line.get(k)) for k in ("x1", "y1", "x2", "y2")],
                             [0, 100, 100, 100])
            self.assertEqual((dim_text.text, float(dim_text.get("font-size"))), ("100", 3))
            block, = p.of(g, "block")
            self.assertEqual(block.find(SVG + "title").text, "part")
            solids = p.of(g, "solid")
            self.assertEqual([s.tag[len(SVG):] for s in solids],
                             ["line", "path", "path", "ellipse", "path", "path", "path"])
            self.assertEqual(numbers(solids[2].get("d")), [60, -120, 110, -120, 110, -160, 60, -160])
            self.assertEqual(solids[5].get("fill-rule"), "evenodd")

    def test_the_first_file_is_grey_and_the_others_keep_their_colours(self):
        p = self.every_kind()
        for element in p.groups[0].iter():
            for key in ("stroke", "fill"):
                if element.get(key) is not None:
                    self.assertIn(element.get(key), GREYS, ET.tostring(element))
        after = {
            "line": ("stroke", "#00c000"),      # colour 3
            "text": ("fill", "#0000ff"),        # colour 6 of the free text size
            "point": ("fill", "#00c0c0"),       # point colour 1
            "mark": ("stroke", "#00c0c0"),      # marks too take the point colour
            "dimension-line": ("stroke", "#008080"),
            "dimension-text": ("fill", "#000000"),  # colour 2 of text kind 2
        }
        for cls, (key, colour) in after.items():
            with self.subTest(cls=cls):
                self.assertEqual({e.get(key) for e in p.of(1, cls)}, {colour})
        solids = p.of(1, "solid")
        # colour 10 carries the RGB value 255 (red); the last one has colour 4
        self.assertEqual([s.get("stroke" if s.tag == SVG + "line" else "fill") for s in solids],
                         ["#ff0000"] * 6 + ["#c0c000"])

    def test_the_picture_fits_and_keeps_y_up(self):
        p = self.every_kind()
        width, height = int(p.root.get("width")), int(p.root.get("height"))
        vx, vy, vw, vh = numbers(p.root.get("viewBox"))
        self.assertTrue(width <= 1200 and height <= 900 and (width == 1200 or height == 900))
        self.assertAlmostEqual(width / height, vw / vh, delta=2 / min(width, height) * vw / vh)
        # everything lies inside the view: the solids on top (y 160, picture -160),
        # the dimension at the bottom (y -100, picture 100)
        for g in (0, 1):
            for e in p.groups[g].iter():
                for xk, yk in (("x1", "y1"), ("x2", "y2"), ("cx", "cy"), ("x", "y")):
                    if e.get(xk) is not None and e.tag != SVG + "rect":
                        self.assertTrue(vx <= float(e.get(xk)) <= vx + vw)
                        self.assertTrue(vy <= float(e.get(yk)) <= vy + vh)
        self.assertLess(vy, -160)
        self.assertGreater(vy + vh, 100)

    def test_random_elliptic_arcs_run_through_their_records_points(self):
        rng = random.Random(20240601)
        records, lines = [], []
        for _ in range(200):
            he = rng.choice([-1, 1]) * rng.uniform(0.05, 2.0)
            sa = round(rng.uniform(-720, 720), 3)
            span = round(rng.uniform(0.5, 359.5), 3)
            record = (round(rng.uniform(-500, 500), 3), round(rng.uniform(-500, 500), 3),
                      round(rng.uniform(1, 300), 3), sa, round(sa + span, 3), he,
                      round(rng.uniform(-360, 360), 3))
            records.append(record)
            lines.append("ci " + " ".join(repr(v) for v in record))
        self.write("arcs.txt", ("\r\n".join(lines) + "\r\n").encode("ascii"))
        p = Picture(self.render("arcs.txt"))
        arcs = p.of(0, "arc")
        self.assertEqual(len(arcs), len(records))
        for arc, record in zip(arcs, records):
            with self.subTest(record=record):
                self.check_arc(arc.get("d"), record)

    def test_bad_input(self):
        self.write("a.txt", b"ci 0 0 1\r\n")
        cases = [
            (["render", "missing.txt", "--svg", "out.svg"], 1, b"missing.txt"),
            (["render", "a.txt", "missing.txt", "--svg", "out.svg"], 1, b"missing.txt"),
            (["render", "a.txt"], 2, b"usage"),
            (["render", "--svg", "out.svg"], 2, b"usage"),
            (["render", "a.txt", "--svg"], 2, b"usage"),
            (["render", "a.txt", "--svg", "no_such_folder/out.svg"], 1, b"cannot write"),
        ]
        for args, status, message in cases:
            with self.subTest(args=args):
                proc = self.host(*args)
                self.assertEqual(proc.returncode, status)
                self.assertIn(message, proc.stderr)
                self.assertFalse(os.path.exists(self.path("out.svg")))

    def reference(self, records, distance):
        self.write("curves.txt", ("\r\n".join(records) + "\r\n").encode("ascii"))
        proc = self.host("render", "curves.txt", "--svg", "out.svg", "--reference", distance)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode("utf-8", "replace"))
        with open(self.path("out.svg"), "rb") as f:
            p = Picture(f.read())
        group, = [g for g in p.groups if g.get("class") == "reference"]
        self.assertEqual(float(group.get("data-distance")), float(distance))
        paths = [e for e in group if e.get("class") == "reference"]
        for e in paths:
            self.assertEqual(e.get("stroke-dasharray"), "6")
        return p, [[(x, -y) for x, y in zip(v[0::2], v[1::2])]
                   for v in (numbers(e.get("d")) for e in paths)]

    def test_the_reference_is_the_exact_offset(self):
        """Every point of the dashed curve lies at the distance from its
        record's curve, outwards or inwards, as far round as the record."""
        records = [(0, 0, 10, 0, 360, 1, 0), (40, 0, 20, 30, 120, 1, 0),
                   (0, -60, 30, 0, 360, 0.5, 20), (80, -60, 30, 300, 60, 0.3, -15)]
        lines = ["ci 0 0 10"] + ["ci " + " ".join(repr(v) for v in r) for r in records[1:]]
        for distance in (2.5, -1.5):
            with self.subTest(distance=distance):
                p, curves = self.reference(lines, repr(distance))
                self.assertEqual(len(curves), len(records))
                for record, points in zip(records, curves):
                    cx, cy, r, sa, ea, he, ka = record
                    span = (ea - sa) % 360 or 360
                    samples = [ellipse_point(cx, cy, r, he, ka, sa + span * i / 4000)
                               for i in range(4001)]
                    self.assertGreater(len(points), 100)
                    for x, y in points[::7]:
                        nearest = min(math.hypot(x - u, y - v) for u, v in samples)
                        self.assertAlmostEqual(nearest, abs(distance), delta=0.002)
                    start = ellipse_point(cx, cy, r, he, ka, sa)
                    self.assertAlmostEqual(math.hypot(points[0][0] - start[0],
                                                      points[0][1] - start[1]), abs(distance),
                                           delta=1e-6)
                # the drawing and what it would draw stay as they were
                self.assertEqual([g.get("class") for g in p.groups], ["file before", "reference"])

    def test_the_reference_of_a_fold_is_trimmed(self):
        """b^2 / a is 25: at -30 the exact offset has a swallowtail at each
        end of the major axis, cut out of the dashed curve."""
        _, (points,) = self.reference(["ci 0 0 100 0 360 0.5 0"], "-30")
        segments = list(zip(points, points[1:]))

        def side(a, b, c):
            return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])

        crossings = 0
        for i, (a0, a1) in enumerate(segments):
            for j in range(i + 2, len(segments)):
                if i == 0 and j == len(segments) - 1:
                    continue
                b0, b1 = segments[j]
                if (side(a0, a1, b0) * side(a0, a1, b1) < 0
                        and side(b0, b1, a0) * side(b0, b1, a1) < 0):
                    crossings += 1
        self.assertEqual(crossings, 0)
        self.assertLess(max(abs(x) for x, _ in points), 70)  # 100 - 30, trimmed

    def test_no_reference_where_the_offset_vanishes(self):
        _, curves = self.reference(["ci 0 0 1", "ci 0 0 100 0 360 0.01 0", "ci 0 0 5"], "-2")
        self.assertEqual(len(curves), 1)

    def test_bad_references(self):
        self.write("a.txt", b"ci 0 0 1\r\n")
        for value in ("0", "x", "1e999", "nan", "--svg"):
            with self.subTest(value=value):
                proc = self.host("render", "a.txt", "--svg", "out.svg", "--reference", value)
                self.assertEqual(proc.returncode, 2)
                self.assertIn(b"--reference must be a number other than 0", proc.stderr)
                self.assertIn(b"usage", proc.stderr)
                self.assertFalse(os.path.exists(self.path("out.svg")))

    def test_the_picture_never_replaces_an_input(self):
        """The same file under another name counts too: a second spelling,
        a symbolic link, a hard link."""
        drawing = b"ci 0 0 1\r\n"
        self.write("a.txt", drawing)
        self.write("b.txt", b"ci 0 0 2\r\n")
        os.mkdir(self.path("sub"))
        os.symlink(self.path("a.txt"), self.path("link.txt"))
        os.link(self.path("a.txt"), self.path("hard.txt"))
        for out in ("a.txt", "./a.txt", "sub/../a.txt", self.path("a.txt"), "link.txt",
                    "hard.txt"):
            for inputs in (["a.txt"], ["b.txt", "a.txt"]):
                with self.subTest(out=out, inputs=inputs):
                    proc = self.host("render", *inputs, "--svg", out)
                    self.assertEqual(proc.returncode, 1)
                    self.assertIn(b"would write over the input a.txt", proc.stderr)
                    with open(self.path("a.txt"), "rb") as f:
                        self.assertEqual(f.read(), drawing)
        # a picture beside the inputs is written
        proc = self.host("render", "a.txt", "--svg", "sub/a.txt")
        self.assertEqual(proc.returncode, 0, proc.stderr)

    def test_chromium_shows_the_reference_dashed(self):
        if chromium.find() is None:
            self.skipTest("chromium is not installed (scripts/install-deps.sh installs it)")
        p, _ = self.reference(["ci 0 0 100 0 360 0.5 0"], "10")
        width, height = int(p.root.get("width")), int(p.root.get("height"))
        png = self.path("out.png")
        proc = chromium.screenshot("file://" + self.path("out.svg"), png, width, height)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode("utf-8", "replace")[-2000:])
        image = chromium.read(png)

        def bluish(pixel):
            r, g, b = pixel
            return b > 150 and r < 120 and g < 170

        blue = grey = 0
        top = None
        for y in range(image.height):
            for x in range(image.width):
                pixel = image.pixel(x, y)
                blue += bluish(pixel)
                grey += pixel[0] == pixel[1] == pixel[2] and 100 < pixel[0] < 240
                if top is None and bluish(pixel):
                    top = y
        self.assertGreater(blue, 500)  # the exact offsets, in their colour
        self.assertGreater(grey, 500)  # the drawing
        # Dashed: along the flat top of the curve, runs of blue and white.
        runs = 0
        for y in range(top, top + 4):
            row = [bluish(image.pixel(x, y)) for x in range(image.width)]
            runs = max(runs, sum(1 for x in range(1, len(row)) if row[x] and not row[x - 1]))
        self.assertGreaterEqual(runs, 3)

    def test_an_empty_drawing_gives_an_empty_picture(self):
        self.write("empty.txt", b"hzs 420 297\r\n")
        p = Picture(self.render("empty.txt"))
        self.assertEqual(len(list(p.groups[0])), 0)
        self.assertGreater(int(p.root.get("width")), 0)

    def test_chromium_shows_the_picture(self):
        if chromium.find() is None:
            self.skipTest("chromium is not installed (scripts/install-deps.sh installs it)")
        p = self.every_kind()
        width, height = int(p.root.get("width")), int(p.root.get("height"))
        png = self.path("out.png")
        proc = chromium.screenshot("file://" + self.path("out.svg"), png, width, height)
        self.assertEqual(proc.returncode, 0, proc.stderr.decode("utf-8", "replace")[-2000:])
        image = chromium.read(png)
        self.assertEqual((image.width, image.height), (width, height))
        seen = {}
        for pixel in image.pixels(step=2):
            seen[pixel] = seen.get(pixel, 0) + 1
        white = seen.get((255, 255, 255), 0)
        self.assertLess(white, sum(seen.values()), "the screenshot is blank")
        self.assertGreater(seen.get((255, 0, 0), 0), 1000)  # the red solids, filled
        self.assertGreater(seen.get((0, 192, 0), 0), 50)     # lines and curves of colour 3


if __name__ == "__main__":
    unittest.main()
