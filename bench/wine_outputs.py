#!/usr/bin/env python3
"""The big runs of bench/run.py on the Windows build, under Wine: a million
circles and a thousand elliptic arcs in ten thousand lines each, run by
varulo-batch.exe, their outputs' SHA-256 against bench/reference.json, which
the Linux build's outputs match. Not a test (a minute or two); run it after
`make test-mingw`, which builds build/mingw.

    python3 bench/wine_outputs.py [BUILD_DIR]
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import run  # noqa: E402  the settings and hashes of the bench

SESSION = os.path.join(SOURCE, "tests", "e2e", "support", "wine-session")
WINE_RUN = os.path.join(SOURCE, "tests", "e2e", "support", "wine-run")

CASES = [("circles-1000000", ["gen_circles.py", "1000000"], None),
         ("arcs-1000x10000", ["gen_arcs.py", "1000"], 10000)]


def make_input(work, generator):
    path = os.path.join(work, generator[0] + ".txt")
    command = [sys.executable, os.path.join(HERE, generator[0])] + generator[1:]
    if generator[0] == "gen_circles.py":
        with open(path, "wb") as f:
            subprocess.run(command, stdout=f, check=True)
    else:
        subprocess.run(command + [path], check=True)
    return path


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build",
                                                                                "mingw"))
    exe = os.path.join(build, "bin", "varulo-batch.exe")
    if not os.path.isfile(exe):
        sys.exit(f"{exe} is missing: run make test-mingw first")
    with open(run.REFERENCE) as f:
        reference = json.load(f)
    session = os.path.join(build, "wine")
    env = dict(os.environ, WINEPREFIX=os.path.join(session, "prefix"))
    subprocess.run(["sh", SESSION, "start", session], check=True)
    work = tempfile.mkdtemp(prefix="varulo-wine-outputs-")
    failed = False
    try:
        for case, generator, divisions in CASES:
            folder = run.Folder(work, exe)
            folder.prepare(make_input(work, generator), divisions)
            start = time.perf_counter()
            status = subprocess.run(["sh", WINE_RUN, folder.exe], env=env, cwd=folder.path,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
            seconds = time.perf_counter() - start
            digest = run.sha256(folder.output)
            same = status == 0 and digest == reference.get(case)
            failed = failed or not same
            print(f"{case}: varulo-batch.exe {seconds:.1f} s, status {status}, {digest[:16]} "
                  f"{'matches' if same else 'DIFFERS FROM'} the reference")
            shutil.rmtree(folder.path)
    finally:
        shutil.rmtree(work, ignore_errors=True)
        subprocess.run(["sh", SESSION, "stop", session])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
