#!/usr/bin/env python3
"""Varulo side by side with its floor, with the tools a user would otherwise
use, and with the build as it was before its tuning.

    python3 bench/run.py [--bin BUILD] [--rounds N] [--work DIR] [--markdown FILE]
                         [--before COMMIT | --no-before]
    python3 bench/run.py --smoke [--bin BUILD]     small sizes, outputs only
    python3 bench/run.py --record [...]            write bench/reference.json

BUILD is a build folder (its executables in BUILD/bin; default build/release).
The cases, each run in turn with its peers, ROUNDS times:

  circles  1,000,000 "ci" records offset by 2.5 with no option: the whole
           varulo-batch run against its floor (bench/floor_circles.cpp: the
           circle job alone, the same number pieces, the same bytes), mawk's
           one-liner (offset_circles.awk), cat of the same file, and the real
           window (varulo under Xvfb, Enter pressed on the stored choice).
  chains   1000 elliptic arcs with the line-segment option and 10000
           divisions (ten million lines): the whole varulo-batch run against
           the same run of the build before the tuning, and against GEOS's
           offset curve of the same arcs as polylines (geos_offset.py, the
           offset calls alone).
  growth   varulo-batch on 1,000 to 10,000,000 circles, and on 1,000 to
           10,000,000 chain lines, in the same rounds: the time and peak
           memory of each size, and the slope of log time against log size
           from one size to the next.

The build before the tuning is COMMIT of this repository (default: the last
one before it), built once into BUILD/before-COMMIT; --no-before leaves it
out. Every figure is a median over the rounds; a ratio is the median of the
ratios of the same round, since the machine is shared and its speed drifts.
Peak memory is the maximum resident set size that GNU time reports. Each
output's SHA-256 is checked against bench/reference.json, recorded from the
build before any optimisation; a size that it does not hold is checked
against the output of the build before the tuning. The floor's output must be
varulo-batch's, and the circles' lines mawk's, byte for byte.

The files live in WORK (default: a folder in /dev/shm, so that the shared
disk's load does not decide the figures; ten million lines are 700 MB).
"""

import argparse
import hashlib
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
REFERENCE = os.path.join(HERE, "reference.json")
GEOS_PYTHON = "/usr/bin/python3"  # Debian's shapely serves Debian's Python
DISTANCE = 2.5
EXCHANGE = "JWC_TEMP.TXT"

# The commit before the tuning of the circle and chain runs.
BEFORE = "5f4d85f"

FULL = {"circles": 1000000, "circle_growth": [1000, 10000, 100000, 10000000],
        "arcs": 1000, "divisions": 10000,
        "chain_growth": [(1, 1000), (1, 10000), (10, 10000), (100, 10000)]}
SMOKE = {"circles": 2000, "circle_growth": [500], "arcs": 20, "divisions": 300,
         "chain_growth": [(20, 3)]}

# The goals, each a ratio of runs made next to each other.
FLOOR_RATIO = 1.3     # varulo-batch / floor, circles
MAWK_RATIO = 0.13     # varulo-batch / mawk, circles
BEFORE_RATIO = 0.65   # varulo-batch / the build before, chains
GEOS_RATIO = 4.5      # GEOS / varulo-batch, chains
WINDOW_RATIO = 1.2    # window / varulo-batch, circles
CIRCLE_MEMORY = 1.5   # peak / input, circles
CHAIN_MEMORY = 64e6   # peak bytes, chains


# ---- running and measuring ------------------------------------------------------

class Run:
    def __init__(self, seconds, peak, status):
        self.seconds, self.peak, self.status = seconds, peak, status


def timed(cmd):
    """cmd under GNU time, which reports the peak of cmd itself: a child
    forked from this driver would count the driver's own pages until exec."""
    report = tempfile.NamedTemporaryFile(prefix="time-", delete=False)
    report.close()
    return ["/usr/bin/time", "-f", "%M", "-o", report.name] + cmd, report.name


def finish(report, seconds, status):
    with open(report) as f:
        peak = int(f.read().split()[-1]) * 1024
    os.remove(report)
    return Run(seconds, peak, status)


def measure(cmd, stdout=subprocess.DEVNULL):
    """Runs cmd to its end: wall time, peak resident bytes, exit status."""
    cmd, report = timed(cmd)
    start = time.perf_counter()
    status = subprocess.run(cmd, cwd=tempfile.gettempdir(), stdin=subprocess.DEVNULL,
                            stdout=stdout, stderr=subprocess.DEVNULL).returncode
    return finish(report, time.perf_counter() - start, status)


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        while block := f.read(1 << 22):
            h.update(block)
    return h.hexdigest()


def settings(divisions=None):
    """The 27 lines of the settings file: slot 1 holds the distance; the
    line-segment option with the division count when one is given."""
    values = [50, 50, 1, DISTANCE] + [0] * 19 + [0, 0, 1 if divisions else 0, divisions or 72]
    return b"\xef\xbb\xbf" + b"".join(f"{v}\r\n".encode() for v in values)


class Folder:
    """A folder with a copy of one executable: the command finds its
    settings and JWC_TEMP.TXT beside itself."""

    def __init__(self, work, exe):
        self.path = tempfile.mkdtemp(prefix="run-", dir=work)
        self.exe = os.path.join(self.path, os.path.basename(exe))
        shutil.copy2(exe, self.exe)
        self.output = os.path.join(self.path, EXCHANGE)

    def prepare(self, drawing, divisions=None):
        shutil.copyfile(drawing, self.output)
        with open(os.path.splitext(self.exe)[0] + ".dat", "wb") as f:
            f.write(settings(divisions))


# ---- the peers ----------------------------------------------------------------------

class Geos:
    """The GEOS worker: builds the polylines once, then times passes."""

    def __init__(self):
        self.proc = subprocess.Popen([GEOS_PYTHON, os.path.join(HERE, "geos_offset.py")],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline().split()
        if not answer:
            raise RuntimeError(f"the GEOS worker gave no answer to {line!r}")
        return answer

    def load(self, drawing, divisions):
        return int(self.ask(f"load {drawing} {divisions}")[1])

    def run(self):
        seconds, vertices = self.ask(f"run {DISTANCE}")
        return float(seconds), int(vertices)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def geos_missing():
    probe = subprocess.run([GEOS_PYTHON, "-c", "import shapely"], capture_output=True)
    return None if probe.returncode == 0 else "python3-shapely is not installed"


class Window:
    """The real window under a private Xvfb, answered by Enter."""

    NAME = "^Varulo - "

    def __init__(self):
        sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e", "support"))
        import xvfb
        self.xvfb = xvfb
        self.display = xvfb.Display()

    def windows(self):
        proc = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", self.NAME],
                              env=self.display._environ(), capture_output=True)
        return [int(w) for w in proc.stdout.split()]

    def run(self, exe):
        """The run's time without the time the window waited for the user:
        from the start to the end, less the time from finding the window to
        the key press (finding it late counts against the window)."""
        env = dict(os.environ, **self.display.env())
        cmd, report = timed([exe])
        start = time.perf_counter()
        proc = subprocess.Popen(cmd, cwd=tempfile.gettempdir(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        while not (found := self.windows()):
            if proc.poll() is not None:
                raise RuntimeError("the window ended before it appeared")
            time.sleep(0.002)
        seen = time.perf_counter()
        self.display.point(found[0], 150, 10)
        self.display.key("Return")
        pressed = time.perf_counter()
        status = proc.wait()
        return finish(report, time.perf_counter() - start - (pressed - seen), status)

    def close(self):
        self.display.close()


def window_missing(bin_dir):
    if not os.path.isfile(os.path.join(bin_dir, "varulo")):
        return "no FLTK build (bin/varulo is missing)"
    tools = [t for t in ("Xvfb", "xdotool", "xwininfo") if shutil.which(t) is None]
    return "missing " + ", ".join(tools) if tools else None


# ---- the build before the tuning ---------------------------------------------------

def build_before(bin_root, commit):
    """varulo-batch of `commit`, built once into BUILD/before-COMMIT from the
    repository's own history; None, with the reason, when it cannot be."""
    folder = os.path.join(bin_root, f"before-{commit}")
    exe = os.path.join(folder, "build", "bin", "varulo-batch")
    if os.path.isfile(exe):
        return exe, None
    source = os.path.join(folder, "source")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(source)
    archive = subprocess.run(["git", "-C", SOURCE, "archive", commit], capture_output=True)
    if archive.returncode != 0:
        return None, f"commit {commit} is not in this repository"
    subprocess.run(["tar", "-x", "-C", source], input=archive.stdout, check=True)
    steps = [["cmake", "-S", source, "-B", os.path.join(folder, "build"), "-G", "Ninja",
              "-DCMAKE_BUILD_TYPE=Release", "-DVARULO_TESTS=OFF", "-DVARULO_FLTK=OFF"],
             ["cmake", "--build", os.path.join(folder, "build"), "--target", "varulo-batch",
              "-j6"]]
    for step in steps:
        if subprocess.run(step, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
            return None, f"commit {commit} did not build"
    return exe, None


# ---- the bench ----------------------------------------------------------------------

class Bench:
    def __init__(self, args, sizes):
        self.args, self.sizes = args, sizes
        self.root = os.path.abspath(args.bin)
        self.bin = os.path.join(self.root, "bin")
        self.work = args.work
        os.makedirs(os.path.join(self.work, "inputs"), exist_ok=True)
        self.reference = {}
        if os.path.isfile(REFERENCE):
            with open(REFERENCE) as f:
                self.reference = json.load(f)
        self.hashes = {}      # case -> sha256 of every output of it, whoever wrote it
        self.before_hash = {}  # case -> the output of the build before
        self.mismatches = []  # what differs from the reference, the floor or mawk
        self.notes = []
        self.before = None
        if not args.smoke and args.before:
            self.before, why = build_before(self.root, args.before)
            if why:
                self.notes.append(f"the build before: not measured, {why}")

    def exe(self, name):
        return os.path.join(self.bin, name)

    def rounds(self):
        return range(1 if self.args.smoke else self.args.rounds)

    # inputs

    def circles_file(self, n):
        path = os.path.join(self.work, "inputs", f"circles-{n}.txt")
        if not os.path.isfile(path):
            with open(path, "wb") as f:
                subprocess.run([sys.executable, os.path.join(HERE, "gen_circles.py"), str(n)],
                               stdout=f, check=True)
        return path

    def arcs_file(self, n):
        path = os.path.join(self.work, "inputs", f"arcs-{n}.txt")
        if not os.path.isfile(path):
            subprocess.run([sys.executable, os.path.join(HERE, "gen_arcs.py"), str(n), path],
                           check=True)
        return path

    # runs and their outputs

    def check(self, case, path):
        self.hashes.setdefault(case, set()).add(sha256(path))

    def varulo(self, folder, drawing, case, divisions=None, runner=None, before=False):
        """One run; its output joins the case's outputs, or for the build
        before becomes that build's output of the case."""
        folder.prepare(drawing, divisions)
        run = runner(folder.exe) if runner else measure([folder.exe])
        if run.status != 0:
            raise RuntimeError(f"{case}: {os.path.basename(folder.exe)} ended with {run.status}")
        run.output_size = os.path.getsize(folder.output)
        if before:
            self.before_hash[case] = sha256(folder.output)
        else:
            self.check(case, folder.output)
        return run

    def before_output(self, folder, drawing, case, divisions=None, main=False):
        """The output of the build before, once, for a case that the
        reference does not hold, and for the main size, which tells whether
        that build draws as the reference has it."""
        if (case in self.reference and not main) or case in self.before_hash or not folder:
            return
        self.varulo(folder, drawing, case, divisions, before=True)

    def floor(self, drawing, case, out):
        run = measure([self.exe("floor_circles"), drawing, out, str(DISTANCE)])
        if run.status != 0:
            raise RuntimeError(f"floor_circles ended with {run.status}")
        self.check(case, out)
        return run

    def mawk(self, drawing, out):
        with open(out, "wb") as f:
            run = measure(["mawk", "-v", f"d={DISTANCE}", "-f",
                           os.path.join(HERE, "offset_circles.awk"), drawing], stdout=f)
        if run.status != 0:
            raise RuntimeError(f"mawk ended with {run.status}")
        return run

    def cat(self, drawing, out):
        with open(out, "wb") as f:
            return measure(["cat", drawing], stdout=f)

    def compare_with_mawk(self, varulo_out, drawing, peer_out):
        """The circle lines of Varulo's output against mawk's; Varulo's file
        begins with its attribute commands."""
        self.mawk(drawing, peer_out)
        with open(varulo_out, "rb") as f:
            ours = f.read()
        with open(peer_out, "rb") as f:
            theirs = f.read()
        first = 0 if ours.startswith(b"ci ") else ours.find(b"\r\nci ") + 2
        if ours[first:] != theirs:
            self.mismatches.append("circles: Varulo's circle lines differ from mawk's")
        else:
            lines = theirs.count(b"\n")
            self.notes.append(f"circles: Varulo's {lines} circle lines are byte-identical to mawk's")

    # the cases

    def circles(self, n, growth):
        """The main size with its peers and, in every round, varulo-batch on
        the sizes of `growth` too."""
        peers = not self.args.smoke
        drawing = self.circles_file(n)
        case = f"circles-{n}"
        batch = Folder(self.work, self.exe("varulo-batch"))
        before = Folder(self.work, self.before) if self.before else None
        result = {"input": os.path.getsize(drawing), "varulo": [], "floor": [], "mawk": [],
                  "cat": [], "window": [], "growth": {m: [] for m in growth}}
        sizes = {m: (self.circles_file(m), f"circles-{m}") for m in growth}
        window = None
        if peers:
            missing = window_missing(self.bin)
            if missing:
                self.notes.append(f"window: not measured, {missing}")
            else:
                window = Window()
                result["window_folder"] = Folder(self.work, self.exe("varulo"))
        peer_out = os.path.join(self.work, "peer.txt")
        try:
            self.before_output(before, drawing, case, main=True)
            for small, small_case in sizes.values():
                self.before_output(before, small, small_case)
            for r in self.rounds():
                # Each peer runs next to varulo-batch, whichever way round.
                steps = [lambda: result["varulo"].append(self.varulo(batch, drawing, case))]
                # The floor's output is checked in the smoke run too.
                steps.append(lambda: result["floor"].append(self.floor(drawing, case, peer_out)))
                if peers:
                    if window:
                        steps.insert(0, lambda: result["window"].append(self.varulo(
                            result["window_folder"], drawing, case, runner=window.run)))
                    steps.append(lambda: result["mawk"].append(self.mawk(drawing, peer_out)))
                    steps.append(lambda: result["cat"].append(self.cat(drawing, peer_out)))
                for m, (small, small_case) in sizes.items():
                    steps.append(lambda m=m, small=small, small_case=small_case:
                                 result["growth"][m].append(self.varulo(batch, small, small_case)))
                for step in (steps if r % 2 == 0 else reversed(steps)):
                    step()
            if peers:
                self.varulo(batch, drawing, case)  # the main size's output, once more
                self.compare_with_mawk(batch.output, drawing, peer_out)
        finally:
            if window:
                window.close()
        result["output"] = result["varulo"][-1].output_size
        result["growth"][n] = result["varulo"]
        for path in (batch.output, peer_out):
            if os.path.exists(path):
                os.remove(path)
        return result

    def chains(self, n, divisions, growth):
        """The main size with its peers and, in every round, the smaller
        (arcs, divisions) of `growth` too."""
        peers = not self.args.smoke
        drawing = self.arcs_file(n)
        case = f"arcs-{n}x{divisions}"
        batch = Folder(self.work, self.exe("varulo-batch"))
        before = Folder(self.work, self.before) if self.before else None
        result = {"input": os.path.getsize(drawing), "varulo": [], "before": [], "geos": [],
                  "growth": {g: [] for g in growth}}
        sizes = {g: (self.arcs_file(g[0]), f"arcs-{g[0]}x{g[1]}") for g in growth}
        geos = None
        if peers:
            missing = geos_missing()
            if missing:
                self.notes.append(f"GEOS: not measured, {missing}")
            else:
                geos = Geos()
                geos.load(drawing, divisions)
        try:
            for (a, d), (small, small_case) in sizes.items():
                self.before_output(before, small, small_case, d)
            for r in self.rounds():
                steps = [lambda: result["varulo"].append(
                    self.varulo(batch, drawing, case, divisions))]
                if peers and before:
                    steps.append(lambda: result["before"].append(
                        self.varulo(before, drawing, case, divisions, before=True)))
                if geos:
                    steps.append(lambda: result["geos"].append(geos.run()))
                for g, (small, small_case) in sizes.items():
                    steps.append(lambda g=g, small=small, small_case=small_case: result["growth"][
                        g].append(self.varulo(batch, small, small_case, g[1])))
                for step in (steps if r % 2 == 0 else reversed(steps)):
                    step()
        finally:
            if geos:
                geos.close()
        result["output"] = result["varulo"][-1].output_size
        result["growth"][(n, divisions)] = result["varulo"]
        for folder in (batch, before):
            if folder and os.path.exists(folder.output):
                os.remove(folder.output)  # 700 MB
        return result

    def verify(self):
        """Every case's outputs, whoever wrote them, against its reference:
        bench/reference.json, or for a size that it lacks the output of the
        build before, where that build draws the main size of the kind as
        the reference has it (the offset chains have changed since)."""
        def kind(case):
            return case.split("-")[0]
        trusted = {kind(c) for c, h in self.before_hash.items() if self.reference.get(c) == h}
        for case, digests in sorted(self.hashes.items()):
            want = self.reference.get(case)
            if want is None and kind(case) in trusted:
                want = self.before_hash.get(case)
            if self.args.record:
                continue
            if want is None:
                if len(digests) != 1:
                    self.mismatches.append(f"{case}: the runs gave different outputs")
                self.notes.append(f"{case}: no reference, every run gave the same output")
            elif digests != {want}:
                others = ", ".join(d[:16] for d in sorted(digests - {want}))
                self.mismatches.append(f"{case}: output {others} differs from the reference "
                                       f"{want[:16]}")


# ---- figures and the tables ---------------------------------------------------------

def median(values):
    return statistics.median(values) if values else float("nan")


def ratio(numerators, denominators):
    """The median of the ratios of the same round."""
    return median([a / b for a, b in zip(numerators, denominators)])


def mb(n):
    return f"{n / 1e6:.1f} MB"


def verdict(ok):
    return "met" if ok else "MISSED"


def seconds(runs):
    return [r.seconds for r in runs]


def main_table(circles, chains):
    rows = []
    v = seconds(circles["varulo"])
    if circles["floor"]:
        q = ratio(v, seconds(circles["floor"]))
        rows.append(("1M circles: varulo-batch vs its floor", f"{median(v):.3f} s",
                     f"{median(seconds(circles['floor'])):.3f} s", f"Varulo/floor {q:.2f}",
                     f"≤ {FLOOR_RATIO}", verdict(q <= FLOOR_RATIO)))
    if circles["mawk"]:
        q = ratio(v, seconds(circles["mawk"]))
        rows.append(("1M circles: varulo-batch vs mawk", f"{median(v):.3f} s",
                     f"{median(seconds(circles['mawk'])):.3f} s", f"Varulo/mawk {q:.3f}",
                     f"≤ {MAWK_RATIO}", verdict(q <= MAWK_RATIO)))
    if circles["cat"]:
        c = seconds(circles["cat"])
        rows.append(("1M circles: cat of the file", f"{median(v):.3f} s", f"{median(c):.3f} s",
                     f"Varulo/cat {ratio(v, c):.1f}", "", ""))
    if circles["window"]:
        w = seconds(circles["window"])
        q = ratio(w, v)
        rows.append(("1M circles: window (FLTK, Xvfb) vs varulo-batch", f"{median(w):.3f} s",
                     f"{median(v):.3f} s", f"window/batch {q:.2f}", f"≤ {WINDOW_RATIO}",
                     verdict(q <= WINDOW_RATIO)))
    a = seconds(chains["varulo"])
    if chains["before"]:
        b = seconds(chains["before"])
        q = ratio(a, b)
        rows.append(("10M chain lines: varulo-batch vs the build before", f"{median(a):.3f} s",
                     f"{median(b):.3f} s", f"now/before {q:.2f}", f"≤ {BEFORE_RATIO}",
                     verdict(q <= BEFORE_RATIO)))
    if chains["geos"]:
        g = [s for s, _ in chains["geos"]]
        q = ratio(g, a)
        rows.append(("10M chain lines: varulo-batch vs GEOS offset", f"{median(a):.3f} s",
                     f"{median(g):.3f} s", f"GEOS/Varulo {q:.2f}", f"≥ {GEOS_RATIO}",
                     verdict(q >= GEOS_RATIO)))
    peak = max(r.peak for r in circles["varulo"])
    q = peak / circles["input"]
    rows.append(("1M circles: peak memory / input", mb(peak),
                 f"in {mb(circles['input'])}, out {mb(circles['output'])}", f"{q:.2f}",
                 f"≤ {CIRCLE_MEMORY}", verdict(q <= CIRCLE_MEMORY)))
    peak = max(r.peak for r in chains["varulo"])
    rows.append(("10M chain lines: peak memory", mb(peak), f"out {mb(chains['output'])}",
                 f"{peak / chains['output']:.2f} of the output", f"≤ {mb(CHAIN_MEMORY)}",
                 verdict(peak <= CHAIN_MEMORY)))
    return markdown(("case", "Varulo", "peer", "ratio", "target", ""), rows)


def growth_table(circles, chains):
    """Per size: the median time and peak, the time per entity, and the
    slopes of log time and log peak against log size from the size before. A
    slope stays near 1 where the growth is linear; the smallest sizes are
    mostly the start of the program, so only slopes from runs of a tenth of a
    second, or from peaks of 10 MB, and more decide. Memory may grow more
    slowly than the work (a chain run's stays flat), never faster."""
    rows, ok = [], True
    for what, growth, count in (("circles", circles["growth"], lambda n: n),
                                ("chain lines", chains["growth"], lambda g: g[0] * (g[1] + 1))):
        previous = None
        for size in sorted(growth, key=count):
            runs = growth[size]
            t, peak, n = median(seconds(runs)), median([r.peak for r in runs]), count(size)
            step = memory = ""
            if previous:
                scale = math.log(n / previous[0])
                s, m = math.log(t / previous[1]) / scale, math.log(peak / previous[2]) / scale
                step, memory = f"{s:.2f}", f"{m:.2f}"
                if previous[1] >= 0.1:
                    ok = ok and s <= 1.2
                if previous[2] >= 10e6:
                    ok = ok and m <= 1.2
            label = f"{n:,} {what}" + (f" ({size[0]} × {size[1]})" if isinstance(size, tuple)
                                       else "")
            rows.append((label, f"{t:.3f} s", f"{t / n * 1e9:.0f} ns", mb(peak), step, memory))
            previous = (n, t, peak)
    table = markdown(("size", "time", "per entity", "peak memory", "time slope", "memory slope"),
                     rows)
    return table, ok


def markdown(head, rows):
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--bin", default=os.path.join(SOURCE, "build", "release"))
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--work")
    parser.add_argument("--smoke", action="store_true")
    parser.add_argument("--record", action="store_true")
    parser.add_argument("--markdown")
    parser.add_argument("--before", default=BEFORE)
    parser.add_argument("--no-before", dest="before", action="store_const", const=None)
    args = parser.parse_args()
    sizes = SMOKE if args.smoke else FULL
    base = "/dev/shm" if os.path.isdir("/dev/shm") and not args.smoke else None
    own_work = args.work is None
    if own_work:
        args.work = tempfile.mkdtemp(prefix="varulo-bench-", dir=base)
    started = time.perf_counter()
    bench = Bench(args, sizes)
    try:
        circles = bench.circles(sizes["circles"], sizes["circle_growth"])
        chains = bench.chains(sizes["arcs"], sizes["divisions"], sizes["chain_growth"])
    finally:
        if own_work:
            shutil.rmtree(args.work, ignore_errors=True)
    bench.verify()
    if args.record:
        for case, digests in bench.hashes.items():
            if len(digests) != 1:
                sys.exit(f"{case}: the runs gave different outputs, nothing recorded")
            bench.reference[case] = next(iter(digests))
        with open(REFERENCE, "w") as f:
            json.dump(dict(sorted(bench.reference.items())), f, indent=2)
            f.write("\n")
        print(f"recorded {len(bench.hashes)} hashes in {REFERENCE}")
    out = []
    if not args.smoke:
        growth, linear = growth_table(circles, chains)
        out += [main_table(circles, chains), "", growth, "",
                f"growth: {'nothing worse than linear' if linear else 'WORSE THAN LINEAR'}"]
    out += ["", f"outputs: {sum(len(h) for h in bench.hashes.values())} distinct of "
            f"{len(bench.hashes)} cases against bench/reference.json or the build before: "
            + ("ALL MATCH" if not bench.mismatches and not args.record else
               "recorded" if args.record else "MISMATCH")]
    out += [f"- {m}" for m in bench.mismatches + bench.notes]
    out.append(f"(work folder {'on tmpfs' if base and own_work else args.work}, "
               f"{args.rounds if not args.smoke else 1} rounds, "
               f"{time.perf_counter() - started:.0f} s)")
    text = "\n".join(out)
    print(text)
    if args.markdown:
        with open(args.markdown, "w") as f:
            f.write(text + "\n")
    return 1 if bench.mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
