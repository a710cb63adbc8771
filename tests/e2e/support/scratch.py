"""A folder of its own for each test, removed with everything in it
afterwards: CTest runs the end-to-end tests at the same time, so no two may
share a name (the job of tests/support/fresh_folder.h for the unit tests).

    class Render(scratch.FolderTest):
        prefix = "varulo-render-"

        def test_something(self):
            self.write("a.txt", b"ci 0 0 1\\r\\n")
            proc = self.host("render", "a.txt", "--svg", "out.svg")
"""

import os
import shutil
import subprocess
import tempfile
import unittest

import varulo


class FolderTest(unittest.TestCase):
    prefix = "varulo-"

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix=self.prefix)
        # Cleanups run last first: what a test adds later (a mount) goes
        # before the folder is removed.
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def path(self, *names):
        return os.path.join(self.folder, *names)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def host(self, *args):
        """Runs varulo-host in the folder; paths are relative so that they
        mean the same under Wine."""
        env = dict(os.environ, WINEDEBUG="-all")
        return subprocess.run(varulo.emulator() + [varulo.executable("varulo-host"), *args],
                              cwd=self.folder, env=env, capture_output=True, timeout=300)
