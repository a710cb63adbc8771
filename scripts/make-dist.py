#!/usr/bin/env python3
"""Writes the release package: OUT/Varulo-VERSION-win64.zip holding the
folder Varulo/ with Varulo.exe and the user guide Varulo.txt, and
OUT/SHA256SUMS beside it.

The same inputs give the same bytes: the entries stand in a fixed order
with fixed attributes, each dated by the release commit (its commit time,
in UTC; SOURCE_DATE_EPOCH instead when it is set), and nothing of the
machine (user, time, time zone, build folder) goes in. The guide's source is UTF-8 with LF line ends
and @VERSION@ where the version goes; in the package it is UTF-8 with a
byte-order mark and CR LF, so that every Windows editor shows it.

    scripts/make-dist.py --version 1.0.0 --exe Varulo.exe --guide docs/guide/Varulo.txt --out dist
"""

import argparse
import hashlib
import os
import subprocess
import sys
import time
import zipfile

FOLDER = "Varulo/"
# The checkout this script belongs to, whose HEAD is the release commit.
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def release_time(source):
    """The time every entry is dated by, as a zip holds it: the release
    commit's commit time (or SOURCE_DATE_EPOCH), in UTC, to the even second
    below."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch is None:
        proc = subprocess.run(["git", "-C", source, "show", "-s", "--format=%ct", "HEAD"],
                              capture_output=True, text=True)
        if proc.returncode != 0:
            raise SystemExit(f"{source}: the release commit's time is unknown (not a git "
                             f"checkout?); set SOURCE_DATE_EPOCH: {proc.stderr.strip()}")
        epoch = proc.stdout.strip()
    if not epoch.isdigit():
        raise SystemExit(f"the release time {epoch!r} is not a count of seconds")
    t = time.gmtime(int(epoch))
    if not 1980 <= t.tm_year <= 2107:
        raise SystemExit(f"the release time {epoch} lies outside the years a zip can date")
    return (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec - t.tm_sec % 2)


def guide_bytes(path, version):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if "\r" in text:
        raise SystemExit(f"{path}: the guide's source is kept with LF line ends only")
    text = text.replace("@VERSION@", version)
    return b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")


def entry(name, date_time, is_folder=False):
    info = zipfile.ZipInfo(name, date_time=date_time)
    info.create_system = 0  # MS-DOS: attributes as Windows reads them
    info.external_attr = 0x10 if is_folder else 0x20  # directory / archive
    info.compress_type = zipfile.ZIP_STORED if is_folder else zipfile.ZIP_DEFLATED
    return info


def write_zip(path, files, date_time):
    """files: (name inside the folder, bytes), in the order they go in."""
    with zipfile.ZipFile(path + ".part", "w") as z:
        z.writestr(entry(FOLDER, date_time, is_folder=True), b"")
        for name, data in files:
            z.writestr(entry(FOLDER + name, date_time), data, compresslevel=9)
    os.replace(path + ".part", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--guide", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    with open(args.exe, "rb") as f:
        exe = f.read()
    files = [("Varulo.exe", exe), ("Varulo.txt", guide_bytes(args.guide, args.version))]
    os.makedirs(args.out, exist_ok=True)
    name = f"Varulo-{args.version}-win64.zip"
    path = os.path.join(args.out, name)
    write_zip(path, files, release_time(SOURCE))
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    sums = os.path.join(args.out, "SHA256SUMS")
    with open(sums + ".part", "w", encoding="ascii", newline="\n") as f:
        f.write(f"{digest}  {name}\n")
    os.replace(sums + ".part", sums)
    print(f"{path}\n{digest}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
