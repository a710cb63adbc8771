#!/usr/bin/env python3
"""The generation pass of Varulo.exe's window against varulo-batch.exe, under
Wine in Xvfb: a million circles and two thousand elliptic arcs divided into
72 lines each. The window repaints its status label and polls Escape while
it runs; spaced out, neither may cost much against the pass itself, and the
file written must be the batch command's. Not a test: run it by hand after
`make test-mingw` (which builds build/mingw).

    python3 bench/wine_window_pass.py [BUILD_DIR]
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
SUPPORT = os.path.join(SOURCE, "tests", "e2e", "support")
sys.path.insert(0, SUPPORT)


def drawing(circles=1000000, arcs=2000):
    lines = ["lg0", "ly0", "lc2", "lt1"]
    lines += [f"ci {i % 1000} {i // 1000} {5 + i % 7}" for i in range(circles)]
    lines += [f"ci {i} {i} 100 0 90 0.5 {i % 90}" for i in range(arcs)]
    return "".join(line + "\r\n" for line in lines).encode()


def measure():
    import varulo
    import wine
    import xvfb

    exchange = drawing()
    settings = varulo.settings_bytes(varulo.default_settings(r1=2, cb3=1))
    start = time.monotonic()
    batch = varulo.run("varulo-batch", exchange=exchange, settings=settings)
    print("varulo-batch.exe, start to end:      %.2f s" % (time.monotonic() - start))
    with xvfb.Display(1024, 768) as x, varulo.Folder(wine.PROGRAM, exchange=exchange,
                                                      settings=settings) as folder:
        proc = folder.start(env=x.env())
        window = x.wait_for_windows(wine.NAME, alive=proc)[0]
        wine.key(x, window, "Return")
        start = time.monotonic()
        _, err = proc.communicate(timeout=600)
        print("Varulo.exe, Enter to end:            %.2f s" % (time.monotonic() - start))
        print("status texts painted:                %d" % len(err.splitlines()))
        print("the same file as varulo-batch.exe:   %s" % (folder.read(varulo.EXCHANGE) == batch.exchange))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "mingw"))
    session = os.path.join(SUPPORT, "wine-session")
    wine_dir = os.path.join(build, "wine")
    os.environ.update(VARULO_BIN=build, VARULO_SOURCE=SOURCE, VARULO_EXE_SUFFIX=".exe",
                      VARULO_EMULATOR=os.path.join(SUPPORT, "wine-run"),
                      WINEPREFIX=os.path.join(wine_dir, "prefix"))
    subprocess.run(["sh", session, "start", wine_dir], check=True, stdout=subprocess.DEVNULL)
    try:
        measure()
    finally:
        subprocess.run(["sh", session, "stop", wine_dir], stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
