"""varulo-host run: the stand-in host runs a command on a drawing.

The command is varulo-batch, copied into a folder of its own with a
settings file, or a small script that misbehaves on purpose (crashes, hangs,
writes garbage). In every outcome the folder's own JWC_TEMP.TXT must be back
as it was. The report lists what came back per entity kind with its
attributes; tests/fixtures/host/selection.txt holds a circle, an arc of a
circle, an elliptic arc and a full ellipse on layer group 2, layer 3, colour
5, line type 2, and a line that the command leaves alone.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import chromium  # noqa: E402
import varulo  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
ORIGINAL = b"h#the folder's own exchange file\r\nci 1 2 3\r\n"
SAVED = "JWC_TEMP.TXT.saved-by-varulo-host"
GROUP = re.compile(r"^  (\d+) (.+?): layer group (\d+), layer (\d+), colour (\d+), "
                   r"line type (\d+), line width (\d+)$")
# The attributes of selection.txt, which the command draws in.
SELECTION_ATTRS = (2, 3, 5, 2, 0)


def fixture(*parts):
    with open(os.path.join(*parts), "rb") as f:
        return f.read()


def selection():
    return fixture(varulo.fixtures_dir("host", "selection.txt"))


def report(stdout):
    """kind -> (count, (layer group, layer, colour, line type, line width))."""
    lines = stdout.decode("utf-8").splitlines()  # Windows' CR LF too
    groups = {}
    for line in lines[1:]:
        m = GROUP.match(line)
        if m:
            groups[m.group(2)] = (int(m.group(1)), tuple(int(v) for v in m.groups()[2:]))
    return lines[0], groups


class HostRun(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="varulo-host-run-")
        # A folder name with a blank and shell characters: nothing may pass a shell.
        self.folder = os.path.join(self.work, "command folder $HOME;x")
        os.mkdir(self.folder)
        self.write("drawing.txt", selection())

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def write(self, name, data, folder=None):
        with open(os.path.join(folder or self.work, name), "wb") as f:
            f.write(data)

    def files(self):
        return {n: fixture(self.folder, n) for n in sorted(os.listdir(self.folder))
                if os.path.isfile(os.path.join(self.folder, n))}

    def batch(self, **settings):
        """varulo-batch in the command folder with the given choices; the
        command as varulo-host is given it (relative, quoted)."""
        name = os.path.basename(varulo.executable("varulo-batch"))
        shutil.copy2(varulo.executable("varulo-batch"), os.path.join(self.folder, name))
        self.write(varulo.settings_name("varulo-batch"),
                   varulo.settings_bytes(varulo.default_settings(**settings)), self.folder)
        return "'%s/%s'" % (os.path.basename(self.folder), name)

    def script(self, body):
        """A command that is a shell script in the command folder."""
        if varulo.emulator():
            self.skipTest("scripts as commands need a POSIX build")
        path = os.path.join(self.folder, "command.sh")
        with open(path, "w") as f:
            f.write("#!/bin/sh\ncd \"$(dirname \"$0\")\"\n" + body + "\n")
        os.chmod(path, 0o755)
        return "'%s'" % path

    def host(self, *args, timeout=300):
        env = dict(os.environ, WINEDEBUG="-all")
        return subprocess.run(varulo.emulator() + [varulo.executable("varulo-host"), *args],
                              cwd=self.work, env=env, capture_output=True, timeout=timeout)

    def run_host(self, command, *options, drawing="drawing.txt"):
        return self.host("run", drawing, "--command", command, *options)

    def test_counts_per_kind_and_attributes(self):
        aux = (2, 3, 9, 2, 0)  # the auxiliary colour option draws in colour 9
        cases = [
            ("arcs as arcs", dict(r1=2.5),
             "drawn: 4 entities", {"circle": (1, SELECTION_ATTRS),
                                   "arcs and ellipses": (3, SELECTION_ATTRS)}),
            ("elliptic arcs as chains of 8", dict(r1=2.5, cb2=1, cb3=1, sep=8),
             # the open elliptic arc gives 8 lines, the full ellipse 8
             "drawn: 18 entities", {"circle": (1, aux), "arc or ellipse": (1, aux),
                                    "lines": (16, aux)}),
            ("all used up inwards", dict(r1=-12), "drawn: 0 entities", {}),
        ]
        for name, settings, total, groups in cases:
            with self.subTest(case=name):
                proc = self.run_host(self.batch(**settings))
                self.assertEqual(proc.returncode, 0, proc.stderr.decode("utf-8", "replace"))
                self.assertEqual(report(proc.stdout), (total, groups))

    def test_the_command_gets_the_drawing_and_the_host_keeps_its_answer(self):
        command = self.batch(r1=2.5, cb3=1, sep=8)
        proc = self.run_host(command, "--keep", "kept")
        self.assertEqual(proc.returncode, 0, proc.stderr)
        direct = varulo.run("varulo-batch", exchange=selection(),
                            settings=varulo.default_settings(r1=2.5, cb3=1, sep=8))
        self.assertEqual(direct.status, 0)
        self.assertEqual(fixture(self.work, "kept", "JWC_TEMP.TXT"), direct.exchange)
        self.assertNotIn("JWC_TEMP.TXT", self.files())

    def test_cancelled_when_the_file_comes_back_untouched(self):
        self.write("JWC_TEMP.TXT", ORIGINAL, self.folder)
        proc = self.run_host(self.batch(r1=0), "--svg", "out.svg")
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertEqual(proc.stdout.decode().splitlines()[0],
                         "cancelled: the command left JWC_TEMP.TXT as it was")
        self.assertEqual(self.files()["JWC_TEMP.TXT"], ORIGINAL)
        picture = ET.parse(os.path.join(self.work, "out.svg")).getroot()
        self.assertEqual([g.get("class") for g in picture.findall(SVG + "g")], ["file before"])

    def test_the_picture_shows_before_and_after(self):
        proc = self.run_host(self.batch(r1=2.5), "--svg", "out.svg")
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertIn("picture: out.svg", proc.stdout.decode().splitlines())
        picture = ET.parse(os.path.join(self.work, "out.svg")).getroot()
        before, after = picture.findall(SVG + "g")
        self.assertEqual(before.get("data-file"), "drawing.txt")
        circles = [float(c.get("r")) for c in after.iter(SVG + "circle")]
        self.assertEqual(circles, [12.5])
        self.assertEqual(len([e for e in before.iter() if e.get("class") == "line"]), 1)
        self.assertEqual({e.get("stroke") for e in after if e.get("stroke")}, {"#c000c0"})

    def test_the_folders_own_file_is_back_whatever_happens(self):
        outcomes = [
            ("drawn", lambda: self.batch(r1=2.5), [], 0),
            ("cancelled", lambda: self.batch(r1=0), [], 0),
            ("crash", lambda: self.script("kill -SEGV $$"), [], 1),
            ("exit status 3", lambda: self.script("exit 3"), [], 1),
            ("garbage", lambda: self.script("printf '\\177ELF\\002' > JWC_TEMP.TXT"), [], 1),
            ("file removed", lambda: self.script("rm JWC_TEMP.TXT"), [], 1),
            ("too long", lambda: self.script("exec sleep 60"), ["--timeout", "0.5"], 1),
        ]
        for name, command, options, status in outcomes:
            for original in (ORIGINAL, None):
                with self.subTest(outcome=name, original=original is not None):
                    shutil.rmtree(self.folder)
                    os.mkdir(self.folder)
                    if original is not None:
                        self.write("JWC_TEMP.TXT", original, self.folder)
                    cmd = command()
                    files = {n: v for n, v in self.files().items() if not n.endswith(".dat")}
                    proc = self.run_host(cmd, *options)
                    self.assertEqual(proc.returncode, status, proc.stderr)
                    after = {n: v for n, v in self.files().items() if not n.endswith(".dat")}
                    self.assertEqual(after, files)

    def test_failures_are_named(self):
        cases = [
            ("crash", "kill -SEGV $$", [], "the command crashed: Segmentation fault (signal 11)"),
            ("status", "exit 5", [], "the command failed with exit status 5"),
            ("not written", "exit 2", [], "the command could not write JWC_TEMP.TXT (exit status 2)"),
            ("busy", "exit 3", [], "another run of the command holds its folder (exit status 3)"),
            ("no window", "exit 4", [], "the command could not start: its window could not be "
             "shown, or it cannot find its own folder (exit status 4)"),
            ("garbage", "printf 'ci 0 0 1\\r\\n\\177ELF\\002' > JWC_TEMP.TXT", [],
             'is no exchange file: line 2 is "\\x7fELF\\x02"'),
            ("words", "printf 'ci 0 0 1\\r\\nhello there you all\\r\\n' > JWC_TEMP.TXT", [],
             'line 2 is "hello there you all"'),
            ("nul", "printf 'ci 0 0 1\\r\\n\\000ci 1 1 1\\r\\n' > JWC_TEMP.TXT", [],
             "line 2 is \"(a NUL character)\""),
            ("removed", "rm JWC_TEMP.TXT", [], "the command left no JWC_TEMP.TXT behind"),
            ("timeout", "exec sleep 60", ["--timeout", "0.5"],
             "the command was stopped after the time limit of 0.5 s"),
        ]
        for name, body, options, message in cases:
            with self.subTest(case=name):
                proc = self.run_host(self.script(body), *options)
                self.assertEqual(proc.returncode, 1)
                self.assertEqual(proc.stdout, b"")
                self.assertIn(message, proc.stderr.decode("utf-8", "replace"))

    def test_bad_input_is_refused_before_anything_is_touched(self):
        self.write("JWC_TEMP.TXT", ORIGINAL, self.folder)
        self.write("not-executable", b"#!/bin/sh\n", self.folder)
        batch = self.batch(r1=2.5)
        folder = os.path.basename(self.folder)
        drawing = fixture(self.work, "drawing.txt")
        cases = [
            (["run", "missing.txt", "--command", batch], 1,
             "cannot read the drawing missing.txt: no such file"),
            (["run", ".", "--command", batch], 1, "cannot read the drawing .: it is a folder"),
            (["run", "drawing.txt", "--command", "./no/such/program"], 1,
             "./no/such/program: no such program"),
            (["run", "drawing.txt", "--command", "'unclosed"], 1, "leaves a quote (') open"),
            (["run", "drawing.txt", "--command", "  "], 1, "the command line is empty"),
            (["run", "drawing.txt", "--command", batch, "--keep", folder], 1,
             "--keep %s would write over" % folder),
            (["run", "drawing.txt", "--command", batch, "--svg", folder + "/JWC_TEMP.TXT"], 1,
             "would write over"),
            (["run", "drawing.txt", "--command", batch, "--svg", "./drawing.txt"], 1,
             "would write over"),
            (["run", "drawing.txt", "--timeout", "0"], 2, "usage"),
            (["run", "drawing.txt", "--timeout", "soon"], 2, "usage"),
            (["run", "drawing.txt", "--command"], 2, "usage"),
            (["run", "drawing.txt", "other.txt"], 2, "usage"),
            (["run"], 2, "usage"),
        ]
        if not varulo.emulator():
            cases.append((["run", "drawing.txt", "--command",
                           "'%s/not-executable'" % os.path.basename(self.folder)], 1,
                          "Permission denied"))
        before = self.files()
        for args, status, message in cases:
            with self.subTest(args=args):
                proc = self.host(*args)
                self.assertEqual(proc.returncode, status)
                self.assertIn(message, proc.stderr.decode("utf-8", "replace"))
                self.assertEqual(self.files(), before)
                self.assertEqual(fixture(self.work, "drawing.txt"), drawing)

    def test_a_saved_file_from_a_stopped_run_is_never_overwritten(self):
        self.write("JWC_TEMP.TXT", b"placed by a run that was killed\r\n", self.folder)
        self.write(SAVED, ORIGINAL, self.folder)
        command = self.batch(r1=2.5)
        before = self.files()
        proc = self.run_host(command)
        self.assertEqual(proc.returncode, 1)
        self.assertIn("put it back by hand", proc.stderr.decode())
        self.assertEqual(self.files(), before)

    def test_the_time_limit_ends_the_command(self):
        command = self.script("echo $$ > pid\nexec sleep 60")
        started = time.monotonic()
        proc = self.run_host(command, "--timeout", "1")
        self.assertEqual(proc.returncode, 1)
        self.assertLess(time.monotonic() - started, 20)
        pid = int(fixture(self.folder, "pid"))
        with self.assertRaises(ProcessLookupError):
            os.kill(pid, 0)

    def test_a_stopped_host_puts_the_file_back_and_ends_the_command(self):
        self.write("JWC_TEMP.TXT", ORIGINAL, self.folder)
        command = self.script("echo $$ > pid\nexec sleep 60")
        host = subprocess.Popen([varulo.executable("varulo-host"), "run", "drawing.txt",
                                 "--command", command], cwd=self.work,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        pid_file = os.path.join(self.folder, "pid")
        deadline = time.monotonic() + 30
        while not (os.path.exists(pid_file) and os.path.getsize(pid_file)):
            self.assertLess(time.monotonic(), deadline, "the command did not start")
            time.sleep(0.05)
        self.assertEqual(fixture(self.folder, "JWC_TEMP.TXT"), selection())
        host.send_signal(signal.SIGTERM)
        _, err = host.communicate(timeout=30)
        self.assertEqual(host.returncode, 128 + signal.SIGTERM, err)
        self.assertIn(b"its folder is as it was", err)
        self.assertEqual(fixture(self.folder, "JWC_TEMP.TXT"), ORIGINAL)
        self.assertNotIn(SAVED, self.files())
        with self.assertRaises(ProcessLookupError):
            os.kill(int(fixture(pid_file)), 0)

    def test_names_never_pass_through_a_shell(self):
        name = "drawing $(touch pwned) `touch pwned`;touch pwned 'x.txt"
        if not varulo.emulator():
            name += ' "y'  # a double quote cannot be part of a Windows file name
        self.write(name, selection())
        proc = self.run_host(self.batch(r1=2.5), drawing=name)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertEqual(report(proc.stdout)[0], "drawn: 4 entities")
        self.assertFalse(os.path.exists(os.path.join(self.work, "pwned")))
        self.assertFalse(os.path.exists(os.path.join(self.folder, "pwned")))

    def test_command_lines_are_split_into_words_without_a_shell(self):
        self.batch(r1=2.5)
        exe = os.path.basename(varulo.executable("varulo-batch"))
        spellings = [
            "'command folder $HOME;x/%s'" % exe,
            '"command folder $HOME;x/%s"' % exe,
            "command\\ folder\\ $HOME\\;x/%s" % exe,
            "com\"mand fol\"der' $HOME;x'/%s" % exe,
            '  "command folder $HOME;x/%s"\t' % exe,
        ]
        for command in spellings:
            with self.subTest(command=command):
                proc = self.run_host(command)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                self.assertEqual(report(proc.stdout)[0], "drawn: 4 entities")

    def test_the_folder_is_that_of_the_last_word_naming_a_file(self):
        """As with "wine path/Varulo.exe": the program is the first word, the
        command's folder that of the file it is given."""
        if varulo.emulator():
            self.skipTest("a shell as the program needs a POSIX build")
        script = os.path.join(self.folder, "answer.sh")
        with open(script, "w") as f:
            f.write('printf "ci 5 5 1\\r\\n" > "$(dirname "$0")/JWC_TEMP.TXT"\n')
        sh = shutil.which("sh")
        proc = self.run_host("'%s' '%s'" % (sh, script))
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertEqual(report(proc.stdout)[0], "drawn: 1 entity")
        self.assertFalse(os.path.exists(os.path.join(os.path.dirname(sh), "JWC_TEMP.TXT")))

    def test_the_demo_in_chromium(self):
        """The sample drawing and settings of `make run`, pictured before and
        after; the screenshot is left as bin/../demo.png for the README."""
        if chromium.find() is None:
            self.skipTest("chromium is not installed (scripts/install-deps.sh installs it)")
        samples = os.path.join(varulo.source_dir(), "samples")
        self.write("demo.txt", fixture(samples, "demo-utf8.txt"))
        command = self.batch()
        self.write(varulo.settings_name("varulo-batch"), fixture(samples, "demo.dat"), self.folder)
        proc = self.host("run", "demo.txt", "--command", command, "--svg", "demo.svg")
        self.assertEqual(proc.returncode, 0, proc.stderr)
        svg = os.path.join(self.work, "demo.svg")
        root = ET.parse(svg).getroot()
        width, height = int(root.get("width")), int(root.get("height"))
        png = os.path.join(self.work, "demo.png")
        shot = chromium.screenshot("file://" + svg, png, width, height)
        self.assertEqual(shot.returncode, 0, shot.stderr.decode("utf-8", "replace")[-2000:])
        image = chromium.read(png)
        self.assertEqual((image.width, image.height), (width, height))
        seen = {}
        for pixel in image.pixels(step=2):
            seen[pixel] = seen.get(pixel, 0) + 1
        self.assertLess(seen.get((255, 255, 255), 0), sum(seen.values()), "blank screenshot")
        self.assertGreater(seen.get((255, 128, 255), 0), 200)  # the offsets, colour 9
        greys = sum(n for (r, g, b), n in seen.items() if r == g == b and 100 < r < 240)
        self.assertGreater(greys, 200)  # the drawing, grey and smoothed
        shutil.copy2(png, os.path.join(varulo.bin_dir(), "..", "demo.png"))


if __name__ == "__main__":
    unittest.main()
