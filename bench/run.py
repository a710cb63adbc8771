#!/usr/bin/env python3
"""Varulo side by side with the tools a user would otherwise use.

    python3 bench/run.py [--bin BUILD] [--rounds N] [--work DIR] [--markdown FILE]
    python3 bench/run.py --smoke [--bin BUILD]     small sizes, outputs only
    python3 bench/run.py --record [...]            write bench/reference.json

BUILD is a build folder (its executables in BUILD/bin; default build/release).
The cases, each run in turn with its peer, ROUNDS times:

  circles  1,000,000 "ci" records offset by 2.5 with no option: the whole
           varulo-batch run against mawk's one-liner (offset_circles.awk), cat
           of the same file as the floor, and the real window (varulo under
           Xvfb, Enter pressed on the stored choice).
  arcs     1000 elliptic arcs with the line-segment option and 10000
           divisions: the whole varulo-batch run against GEOS's offset curve
           of the same arcs as polylines (geos_offset.py, the offset calls
           alone).
  growth   varulo-batch on 250,000 and 500,000 circles and on the arcs with
           2500 and 5000 divisions, in the same rounds: the slope of log time
           and log peak memory against log size, the median of the rounds'.

Every figure is a median over the rounds; a ratio is the median of the
ratios of the same round, since the machine is shared and its speed drifts.
Peak memory is the maximum resident set size that GNU time reports. Each output's SHA-256 is checked against
bench/reference.json, recorded from the build before any optimisation; the
circles' lines are also compared byte for byte with mawk's.

The files live in WORK (default: a folder in /dev/shm, so that the shared
disk's load does not decide the figures; the output of the arcs is 700 MB).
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

FULL = {"circles": 1000000, "circle_growth": [250000, 500000], "arcs": 1000,
        "divisions": 10000, "division_growth": [2500, 5000]}
SMOKE = {"circles": 2000, "circle_growth": [500], "arcs": 20, "divisions": 300,
         "division_growth": [3]}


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


# ---- the bench ----------------------------------------------------------------------

class Bench:
    def __init__(self, args, sizes):
        self.args, self.sizes = args, sizes
        self.bin = os.path.join(os.path.abspath(args.bin), "bin")
        self.work = args.work
        os.makedirs(os.path.join(self.work, "inputs"), exist_ok=True)
        self.reference = {}
        if os.path.isfile(REFERENCE):
            with open(REFERENCE) as f:
                self.reference = json.load(f)
        self.hashes = {}      # case -> sha256 of every run's output
        self.mismatches = []  # what differs from the reference or from mawk
        self.notes = []

    def exe(self, name):
        return os.path.join(self.bin, name)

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

    # Varulo's runs

    def check(self, case, path):
        digest = sha256(path)
        self.hashes.setdefault(case, set()).add(digest)
        want = self.reference.get(case)
        if not self.args.record and want != digest:
            self.mismatches.append(f"{case}: output {digest[:16]} differs from the reference "
                                   f"{(want or 'none')[:16]}")

    def varulo(self, folder, drawing, case, divisions=None, runner=None):
        folder.prepare(drawing, divisions)
        run = runner(folder.exe) if runner else measure([folder.exe])
        if run.status != 0:
            raise RuntimeError(f"{case}: {os.path.basename(folder.exe)} ended with {run.status}")
        run.output_size = os.path.getsize(folder.output)
        self.check(case, folder.output)
        return run

    # the cases

    def circles(self, n, peers, growth=()):
        """The main case and, in every round, varulo-batch on the smaller
        sizes of `growth` too, so that each round gives a slope of its own."""
        drawing = self.circles_file(n)
        case = f"circles-{n}"
        batch = Folder(self.work, self.exe("varulo-batch"))
        result = {"input": os.path.getsize(drawing), "varulo": [], "mawk": [], "cat": [],
                  "window": [], "growth": {m: [] for m in growth}}
        smaller = {m: (self.circles_file(m), f"circles-{m}") for m in growth}
        window = None
        if peers and not self.args.smoke:
            missing = window_missing(self.bin)
            if missing:
                self.notes.append(f"window: not measured, {missing}")
            else:
                window = Window()
                result["window_folder"] = Folder(self.work, self.exe("varulo"))
        peer_out = os.path.join(self.work, "peer.txt")
        try:
            for r in range(self.args.rounds if not self.args.smoke else 1):
                # Each peer runs next to varulo-batch, whichever way round.
                steps = [lambda: result["varulo"].append(self.varulo(batch, drawing, case))]
                if peers and not self.args.smoke:
                    if window:
                        steps.insert(0, lambda: result["window"].append(self.varulo(
                            result["window_folder"], drawing, case, runner=window.run)))
                    steps.append(lambda: result["mawk"].append(self.mawk(drawing, peer_out)))
                    steps.append(lambda: result["cat"].append(self.cat(drawing, peer_out)))
                for m, (small, small_case) in smaller.items():
                    steps.append(lambda m=m, small=small, small_case=small_case:
                                 result["growth"][m].append(self.varulo(batch, small, small_case)))
                for step in (steps if r % 2 == 0 else reversed(steps)):
                    step()
            if peers and not self.args.smoke:
                self.varulo(batch, drawing, case)  # the main size's output, once more
                self.compare_with_mawk(batch.output, drawing, peer_out)
        finally:
            if window:
                window.close()
        result["output"] = result["varulo"][-1].output_size
        result["growth"][n] = result["varulo"]
        return result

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

    def arcs(self, n, divisions, peers, growth=()):
        """The main case and, in every round, the smaller division counts of
        `growth` too."""
        drawing = self.arcs_file(n)
        case = f"arcs-{n}x{divisions}"
        batch = Folder(self.work, self.exe("varulo-batch"))
        result = {"input": os.path.getsize(drawing), "varulo": [], "geos": [],
                  "growth": {d: [] for d in growth}}
        geos = None
        if peers and not self.args.smoke:
            missing = geos_missing()
            if missing:
                self.notes.append(f"GEOS: not measured, {missing}")
            else:
                geos = Geos()
                geos.load(drawing, divisions)
        try:
            for r in range(self.args.rounds if not self.args.smoke else 1):
                steps = [lambda: result["varulo"].append(
                    self.varulo(batch, drawing, case, divisions))]
                if geos:
                    steps.append(lambda: result["geos"].append(geos.run()))
                for d in growth:
                    steps.append(lambda d=d: result["growth"][d].append(
                        self.varulo(batch, drawing, f"arcs-{n}x{d}", d)))
                for step in (steps if r % 2 == 0 else reversed(steps)):
                    step()
        finally:
            if geos:
                geos.close()
        result["output"] = result["varulo"][-1].output_size
        result["growth"][divisions] = result["varulo"]
        if os.path.exists(batch.output):
            os.remove(batch.output)  # 700 MB
        return result


# ---- figures and the table --------------------------------------------------------

def median(values):
    return statistics.median(values) if values else float("nan")


def ratio(numerators, denominators):
    """The median of the ratios of the same round."""
    return median([a / b for a, b in zip(numerators, denominators)])


def slope(sizes, values):
    """Least-squares slope of log value against log size."""
    xs, ys = [math.log(s) for s in sizes], [math.log(v) for v in values]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)


def mb(n):
    return f"{n / 1e6:.1f} MB"


def verdict(ok):
    return "met" if ok else "MISSED"


def table(bench, circles, arcs):
    rows = []
    v = [r.seconds for r in circles["varulo"]]
    if circles["mawk"]:
        m = [r.seconds for r in circles["mawk"]]
        q = ratio(m, v)
        rows.append(("1M circles: varulo-batch vs mawk", f"{median(v):.3f} s",
                     f"{median(m):.3f} s", f"mawk/Varulo {q:.2f}", "≥ 4", verdict(q >= 4)))
    if circles["cat"]:
        c = [r.seconds for r in circles["cat"]]
        rows.append(("1M circles: cat of the file (floor)", f"{median(v):.3f} s",
                     f"{median(c):.3f} s", f"Varulo/cat {ratio(v, c):.1f}", "", ""))
    if circles["window"]:
        w = [r.seconds for r in circles["window"]]
        q = ratio(w, v)
        rows.append(("1M circles: window (FLTK, Xvfb) vs varulo-batch", f"{median(w):.3f} s",
                     f"{median(v):.3f} s", f"window/batch {q:.2f}", "≤ 1.2", verdict(q <= 1.2)))
    a = [r.seconds for r in arcs["varulo"]]
    if arcs["geos"]:
        g = [s for s, _ in arcs["geos"]]
        q = ratio(g, a)
        rows.append(("1000 elliptic arcs × 10000 lines: varulo-batch vs GEOS offset",
                     f"{median(a):.3f} s", f"{median(g):.3f} s", f"GEOS/Varulo {q:.2f}", "≥ 3",
                     verdict(q >= 3)))
    for name, result in (("1M circles", circles), ("arcs, 10000 divisions", arcs)):
        peak = max(r.peak for r in result["varulo"])
        larger = max(result["input"], result["output"])
        q = peak / larger
        rows.append((f"{name}: peak memory / larger file", mb(peak),
                     f"in {mb(result['input'])}, out {mb(result['output'])}", f"{q:.2f}", "≤ 4",
                     verdict(q <= 4)))
    # A chain run writes its output as it grows: its peak does not follow
    # the output's size.
    peak = max(r.peak for r in arcs["varulo"])
    rows.append(("arcs, 10000 divisions: peak memory", mb(peak), f"out {mb(arcs['output'])}",
                 "", "≤ 64 MB", verdict(peak <= 64e6)))
    for name, growth in (("records (circles)", circles["growth"]),
                         ("division count (arcs)", arcs["growth"])):
        sizes = sorted(growth)
        rounds = range(min(len(growth[s]) for s in sizes))
        # One slope per round, whose runs lie close together in time, then
        # their median: the machine's speed drifts between rounds.
        t = median([slope(sizes, [growth[s][r].seconds for s in sizes]) for r in rounds])
        p = median([slope(sizes, [growth[s][r].peak for s in sizes]) for r in rounds])
        detail = ", ".join(f"{s}: {median([r.seconds for r in growth[s]]):.3f} s "
                           f"{mb(median([r.peak for r in growth[s]]))}" for s in sizes)
        # Memory may grow more slowly than the work (a chain run's stays
        # flat), never faster.
        rows.append((f"growth in the {name}", f"time slope {t:.2f}", detail,
                     f"memory slope {p:.2f}", "≈ 1, memory ≤ 1.2",
                     verdict(0.8 <= t <= 1.2 and p <= 1.2)))
    head = ("case", "Varulo", "peer", "ratio", "target", "")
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
    args = parser.parse_args()
    sizes = SMOKE if args.smoke else FULL
    base = "/dev/shm" if os.path.isdir("/dev/shm") and not args.smoke else None
    own_work = args.work is None
    if own_work:
        args.work = tempfile.mkdtemp(prefix="varulo-bench-", dir=base)
    bench = Bench(args, sizes)
    try:
        peers = True
        started = time.perf_counter()
        circles = bench.circles(sizes["circles"], peers, sizes["circle_growth"])
        arcs = bench.arcs(sizes["arcs"], sizes["divisions"], peers, sizes["division_growth"])
    finally:
        if own_work:
            shutil.rmtree(args.work, ignore_errors=True)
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
        out.append(table(bench, circles, arcs))
    out += ["", f"outputs: {sum(len(h) for h in bench.hashes.values())} distinct of "
            f"{len(bench.hashes)} cases against bench/reference.json: "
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
