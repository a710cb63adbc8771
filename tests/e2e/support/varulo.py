"""Runs a built Varulo executable in a fresh folder of its own.

Every executable finds its settings file (its own name with ".dat") and
JWC_TEMP.TXT beside itself, so each run gets a temporary folder holding a
copy of the executable and the files the test gives it.

Environment (set by CTest):
  VARULO_BIN         the build folder; the executables are in its bin/
  VARULO_SOURCE      the source tree
  VARULO_EXE_SUFFIX  ".exe" on the Windows build
  VARULO_EMULATOR    the program that runs the executables ("wine"), if any

    with Folder("varulo-batch", exchange=b"ci 0 0 10\\r\\n", settings=lines) as f:
        result = f.run()
        assert result.status == 0
        print(result.files["JWC_TEMP.TXT"])
"""

import os
import shlex
import shutil
import subprocess
import tempfile
from dataclasses import dataclass, field

EXCHANGE = "JWC_TEMP.TXT"


def bin_dir():
    return os.path.join(os.environ.get("VARULO_BIN", "build"), "bin")


def source_dir():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.environ.get("VARULO_SOURCE", os.path.normpath(os.path.join(here, "..", "..", "..")))


def fixtures_dir(*parts):
    return os.path.join(source_dir(), "tests", "fixtures", *parts)


def exe_suffix():
    return os.environ.get("VARULO_EXE_SUFFIX", "")


def emulator():
    """The emulator's command line as a list (empty when none)."""
    return shlex.split(os.environ.get("VARULO_EMULATOR", "").replace(";", " "))


def executable(program):
    """Full path of a built executable, by its name without suffix."""
    return os.path.join(bin_dir(), program + exe_suffix())


def settings_name(program):
    """The settings file's name: the executable's name with ".dat"."""
    return os.path.splitext(program + exe_suffix())[0] + ".dat"


def settings_bytes(settings):
    """Settings as the command writes them: a list of values becomes lines of
    UTF-8 with a byte-order mark, each ended by CR LF; bytes stay as given."""
    if isinstance(settings, (bytes, bytearray)):
        return bytes(settings)
    return b"\xef\xbb\xbf" + b"".join(str(v).encode("ascii") + b"\r\n" for v in settings)


def default_settings(**fields):
    """The 27 values of a settings file; keywords set left, top, rm, r1..r20,
    cb1, cb2, cb3 and sep."""
    values = {"left": 50, "top": 50, "rm": 1, "cb1": 0, "cb2": 0, "cb3": 0, "sep": 72}
    values.update({f"r{k}": 0 for k in range(1, 21)})
    for key, value in fields.items():
        if key not in values:
            raise KeyError(key)
        values[key] = value
    order = ["left", "top", "rm"] + [f"r{k}" for k in range(1, 21)] + ["cb1", "cb2", "cb3", "sep"]
    return [values[k] for k in order]


@dataclass
class Result:
    status: int
    stdout: bytes
    stderr: bytes
    files: dict = field(default_factory=dict)  # name -> bytes, the executable left out

    @property
    def exchange(self):
        return self.files.get(EXCHANGE)

    def stderr_text(self):
        """Standard error as text, with Windows' CR LF read as LF."""
        return self.stderr.decode("utf-8", errors="replace").replace("\r\n", "\n")


class Folder:
    """A temporary folder with a copy of one executable.

    exchange: bytes of JWC_TEMP.TXT, or None for no exchange file.
    settings: bytes or a list of values for the settings file, or None.
    files:    further files, name -> bytes.
    keep:     leave the folder behind (its path is in .path).
    """

    def __init__(self, program, exchange=None, settings=None, files=None, keep=False):
        self.program = program
        self.keep = keep
        self.path = tempfile.mkdtemp(prefix="varulo-e2e-")
        self.exe = os.path.join(self.path, os.path.basename(executable(program)))
        shutil.copy2(executable(program), self.exe)
        if exchange is not None:
            self.write(EXCHANGE, exchange)
        if settings is not None:
            self.write(settings_name(program), settings_bytes(settings))
        for name, data in (files or {}).items():
            self.write(name, data)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.cleanup()

    def cleanup(self):
        if not self.keep:
            shutil.rmtree(self.path, ignore_errors=True)

    def write(self, name, data):
        with open(os.path.join(self.path, name), "wb") as f:
            f.write(data)

    def read(self, name):
        p = os.path.join(self.path, name)
        if not os.path.isfile(p):
            return None
        with open(p, "rb") as f:
            return f.read()

    def command(self):
        return emulator() + [self.exe]

    def environment(self, extra=None):
        env = dict(os.environ)
        env.setdefault("WINEDEBUG", "-all")
        env.update(extra or {})
        return env

    def start(self, env=None, **popen):
        """Starts the executable in its folder and returns the Popen (for
        tests that act on a real window while it runs)."""
        return subprocess.Popen(self.command(), cwd=tempfile.gettempdir(), env=self.environment(env),
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, **popen)

    def files(self, collect=True):
        """The folder's files after a run, name -> bytes (or size when
        collect is False), without the executable."""
        out = {}
        for name in sorted(os.listdir(self.path)):
            p = os.path.join(self.path, name)
            if p == self.exe or not os.path.isfile(p):
                continue
            out[name] = self.read(name) if collect else os.path.getsize(p)
        return out

    def run(self, timeout=300, env=None, collect=True):
        """Runs the executable to its end. Like start(), it runs from another
        working directory: the command must find its files by its own path."""
        proc = subprocess.run(self.command(), cwd=tempfile.gettempdir(),
                              env=self.environment(env), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout)
        return Result(proc.returncode, proc.stdout, proc.stderr, self.files(collect))


def run(program, exchange=None, settings=None, files=None, **kwargs):
    """One run in a fresh folder that is removed afterwards."""
    with Folder(program, exchange, settings, files) as folder:
        return folder.run(**kwargs)
