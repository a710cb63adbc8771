"""Writing the exchange file on a machine that refuses: a full disk, a
folder that cannot be written, a target that cannot be changed.

Each run of `varulo-host replay FILE -o OUT` leaves either the complete new
file (status 0) or, where writing failed, no file (status 1, with a message
that says why and what became of the old file); never the writer's new file
beside the target. The same holds for a chain run of varulo-batch, whose
output goes into the new file as it grows (status 2 where it fails). Where the folder may not be written but the file may
(another user's folder), the file is written in place. Where the operating
system refuses to remove the old target too (a read-only folder, an
immutable file), the old target stays exactly as it was. The faults are real: small tmpfs mounts, a
read-only bind mount, another user, the immutable attribute. A test is
skipped, saying why, only where the machine refuses the mount or the
attribute.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import varulo  # noqa: E402

TARGET = "JWC_TEMP.TXT"
OLD = b"ci 0 0 1\r\n"
NOBODY = 65534
BATCH = "varulo-batch"
# Elliptic arcs divided into 10000 lines each: about 10 MB of output.
ARCS = b"lc2\r\n" + b"".join(b"ci %d %d 100 0 90 0.5 %d\r\n" % (3 * i, 2 * i, i)
                             for i in range(15))
CHAINS = varulo.settings_bytes(varulo.default_settings(r1=5, cb3=1, sep=10000))


def circles(n):
    """An exchange file of n circles; its replay is about 27 bytes a circle."""
    return b"".join(b"ci %d.5 %d.25 100.125\r\n" % (i, 2 * i) for i in range(n))


class SaveFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if os.geteuid() != 0:
            raise unittest.SkipTest("needs root: the faults are made with mounts and attributes")

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="varulo-faults-")
        # Cleanups run last first: the mounts go before the folder is removed.
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        os.chmod(self.root, 0o755)
        self.write("in.txt", circles(5000))
        os.chmod(self.path("in.txt"), 0o644)
        os.mkdir(self.path("plain"))
        self.replay("plain/" + TARGET)
        self.expected = self.read("plain/" + TARGET)
        self.assertGreater(len(self.expected), 100000)

    # ---- helpers ----------------------------------------------------------------

    def path(self, name):
        return os.path.join(self.root, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def replay(self, out, user=None, status=0, old_file=None):
        """Runs the replay of in.txt into out (relative to the root, so that
        the paths mean the same under Wine) and checks its status; a failure
        says what became of the old file (old_file: "removed",
        "could not be removed", or None when there was none)."""
        command = varulo.emulator() + [varulo.executable("varulo-host"), "replay", "in.txt",
                                       "-o", out]
        if user is not None:
            command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"] + command
        env = dict(os.environ, WINEDEBUG="-all")
        proc = subprocess.run(command, cwd=self.root, env=env, capture_output=True, timeout=300)
        stderr = proc.stderr.decode("utf-8", "replace")
        self.assertEqual(proc.returncode, status, stderr)
        if status != 0:
            self.assertIn(f"varulo-host replay: {out} could not be written: ", stderr)
            if old_file:
                self.assertIn(f"the old file {old_file}", stderr)
        return proc

    def system(self, *command, skip_reason):
        proc = subprocess.run(list(command), capture_output=True)
        if proc.returncode != 0:
            self.skipTest(f"{skip_reason}: {' '.join(command)}: "
                          f"{proc.stderr.decode('utf-8', 'replace').strip()}")

    def mount(self, folder, *command, reason):
        os.makedirs(self.path(folder), exist_ok=True)
        self.system(*command, self.path(folder), skip_reason=reason)
        self.addCleanup(subprocess.run, ["umount", "-l", self.path(folder)], capture_output=True)

    def listing(self, folder):
        return sorted(n for n in os.listdir(self.path(folder)) if n != "lost+found")

    def assert_complete(self, folder):
        self.assertEqual(self.listing(folder), [TARGET])
        self.assertEqual(self.read(f"{folder}/{TARGET}"), self.expected)

    def assert_untouched(self, folder):
        """The old target as it was, and nothing beside it."""
        self.assertEqual(self.listing(folder), [TARGET])
        self.assertEqual(self.read(f"{folder}/{TARGET}"), OLD)

    def chain_folder(self, folder, exchange=ARCS):
        """varulo-batch, its chain settings and an exchange file in folder."""
        os.makedirs(self.path(folder), exist_ok=True)
        exe = varulo.executable(BATCH)
        shutil.copy2(exe, self.path(f"{folder}/{os.path.basename(exe)}"))
        self.write(f"{folder}/{varulo.settings_name(BATCH)}", CHAINS)
        if exchange is not None:
            self.write(f"{folder}/{TARGET}", exchange)

    def chain_run(self, folder, user=None, status=0):
        """Runs varulo-batch in folder and checks its status; on a failure
        the last line of standard error names the exchange file."""
        command = varulo.emulator() + [self.path(f"{folder}/{os.path.basename(varulo.executable(BATCH))}")]
        if user is not None:
            command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups"] + command
        env = dict(os.environ, WINEDEBUG="-all")
        proc = subprocess.run(command, cwd=self.root, env=env, capture_output=True, timeout=300)
        stderr = proc.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
        self.assertEqual(proc.returncode, status, stderr)
        if status == 2:
            self.assertIn(TARGET, stderr.rstrip("\n").split("\n")[-1])
        return proc

    def chain_output(self):
        """What the chain run writes where nothing fails."""
        self.chain_folder("chain-plain")
        self.chain_run("chain-plain")
        output = self.read("chain-plain/" + TARGET)
        self.assertGreater(len(output), 5 << 20)
        return output

    def chain_listing(self, folder):
        """The folder's files but the command's own executable and settings."""
        own = {os.path.basename(varulo.executable(BATCH)), varulo.settings_name(BATCH)}
        return [n for n in self.listing(folder) if n not in own]

    # ---- the faults ---------------------------------------------------------------

    def test_full_disk_leaves_no_file(self):
        self.mount("full", "mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs",
                   reason="the machine refuses a tmpfs mount")
        self.write("full/" + TARGET, OLD)
        self.replay("full/" + TARGET, status=1, old_file="was removed")
        # Neither the host's own input, to be read back as commands, nor a
        # half-written new file.
        self.assertEqual(self.listing("full"), [])
        self.system("mount", "-o", "remount,size=1m", self.path("full"),
                    skip_reason="the machine refuses to grow the tmpfs mount")
        self.replay("full/" + TARGET)
        self.assert_complete("full")

    def test_read_only_folder(self):
        os.mkdir(self.path("source"))
        self.mount("ro", "mount", "--bind", self.path("source"),
                   reason="the machine refuses a bind mount")
        self.system("mount", "-o", "remount,ro,bind", self.path("ro"),
                    skip_reason="the machine refuses a read-only bind mount")
        self.replay("ro/" + TARGET, status=1)
        self.assertEqual(self.listing("ro"), [])
        # An old target cannot be replaced, written, nor removed there: it
        # stays whole.
        self.write("source/" + TARGET, OLD)
        self.replay("ro/" + TARGET, status=1, old_file="could not be removed or emptied either")
        self.assert_untouched("ro")

    def test_folder_of_another_user(self):
        if varulo.emulator():
            self.skipTest("Wine's prefix belongs to root: the other user cannot run it")
        if shutil.which("setpriv") is None:
            self.skipTest("setpriv is missing")
        os.mkdir(self.path("theirs"))
        os.chmod(self.path("theirs"), 0o755)
        self.replay("theirs/" + TARGET, user=NOBODY, status=1)
        self.assertEqual(self.listing("theirs"), [])
        # The folder refuses a new file, the file itself may be written: in place.
        self.write("theirs/" + TARGET, OLD)
        os.chmod(self.path("theirs/" + TARGET), 0o666)
        self.replay("theirs/" + TARGET, user=NOBODY)
        self.assert_complete("theirs")
        # Nor may it be written: it stays as it was.
        self.write("theirs/" + TARGET, OLD)
        os.chmod(self.path("theirs/" + TARGET), 0o644)
        self.replay("theirs/" + TARGET, user=NOBODY, status=1,
                    old_file="could not be removed or emptied either")
        self.assert_untouched("theirs")
        # Once the folder is the user's to write, the file is replaced whole.
        os.chmod(self.path("theirs"), 0o777)
        self.replay("theirs/" + TARGET, user=NOBODY)
        self.assert_complete("theirs")

    def test_full_disk_in_the_middle_of_a_streamed_write(self):
        """The disk fills while the chain run writes its output as it grows:
        the run goes on to its end and fails there, with no new file left
        and the host's own input removed; with room, the next run writes it
        all."""
        expected = self.chain_output()
        exe = os.path.getsize(varulo.executable(BATCH))
        room = (exe + len(ARCS) + len(CHAINS) + (3 << 20)) // 4096 * 4096
        self.mount("full", "mount", "-t", "tmpfs", "-o", f"size={room}", "tmpfs",
                   reason="the machine refuses a tmpfs mount")
        self.chain_folder("full")
        self.chain_run("full", status=2)
        self.assertEqual(self.chain_listing("full"), [])
        self.assertIn(self.read(f"full/{varulo.settings_name(BATCH)}"), (CHAINS, self.read(
            f"chain-plain/{varulo.settings_name(BATCH)}")))
        self.system("mount", "-o", f"remount,size={room + (16 << 20)}", self.path("full"),
                    skip_reason="the machine refuses to grow the tmpfs mount")
        self.write("full/" + TARGET, ARCS)
        self.chain_run("full")
        self.assertEqual(self.chain_listing("full"), [TARGET])
        self.assertEqual(self.read("full/" + TARGET), expected)

    def test_streamed_write_in_a_folder_that_refuses(self):
        """Another user's folder: a chain run there keeps its output until
        the end and writes it in place, where the file may be written; in a
        sticky folder, where only the replacement of another's file is
        refused, its new file is copied in place and removed."""
        if varulo.emulator():
            self.skipTest("Wine's prefix belongs to root: the other user cannot run it")
        if shutil.which("setpriv") is None:
            self.skipTest("setpriv is missing")
        expected = self.chain_output()
        for folder, mode in (("theirs", 0o755), ("sticky", 0o1777)):
            with self.subTest(folder=folder):
                self.chain_folder(folder)
                os.chmod(self.path(folder), mode)
                os.chmod(self.path(f"{folder}/{TARGET}"), 0o666)
                os.chown(self.path(f"{folder}/{varulo.settings_name(BATCH)}"), NOBODY, NOBODY)
                self.chain_run(folder, user=NOBODY)
                self.assertEqual(self.chain_listing(folder), [TARGET])
                self.assertEqual(self.read(f"{folder}/{TARGET}"), expected)

    def immutable_folder(self):
        """A mounted folder whose file system takes the immutable attribute:
        a tmpfs, else an ext4 image on a loop device."""
        self.mount("imm", "mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs",
                   reason="the machine refuses a tmpfs mount")
        self.write("imm/" + TARGET, OLD)
        if subprocess.run(["chattr", "+i", self.path("imm/" + TARGET)],
                          capture_output=True).returncode == 0:
            return "imm"
        image = self.path("ext4.img")
        with open(image, "wb") as f:
            f.truncate(8 * 1024 * 1024)
        self.system("mkfs.ext4", "-q", "-F", image, skip_reason="mkfs.ext4 fails")
        self.mount("ext4", "mount", "-o", "loop", image, reason="the machine refuses a loop mount")
        self.write("ext4/" + TARGET, OLD)
        self.system("chattr", "+i", self.path("ext4/" + TARGET),
                    skip_reason="the file system refuses the immutable attribute")
        return "ext4"

    def test_immutable_target(self):
        folder = self.immutable_folder()
        target = self.path(f"{folder}/{TARGET}")
        self.addCleanup(subprocess.run, ["chattr", "-i", target], capture_output=True)
        self.replay(f"{folder}/{TARGET}", status=1, old_file="could not be removed or emptied either")
        # The system refuses the replacement, the writing and the removal.
        self.assert_untouched(folder)
        subprocess.run(["chattr", "-i", target], check=True)
        self.replay(f"{folder}/{TARGET}")
        self.assertEqual(self.read(f"{folder}/{TARGET}"), self.expected)
        self.assertNotIn(TARGET + ".new", self.listing(folder))


if __name__ == "__main__":
    unittest.main()
