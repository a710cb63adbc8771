"""The exchange layer as a package, taken as an outside developer takes it:
`cmake --install` of this build into a fresh prefix, the example command
(examples/shift-lines) configured and built against that prefix alone in a
separate CMake project, and run through `varulo-host run`, which must
report and return exactly the lines it drew. On the Windows build the
example is cross-built with the same toolchain and runs under Wine.

The prefix holds the exchange layer, its helpers and the OS half of the
platform layer, and nothing of the window layer or of the offset command.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import varulo  # noqa: E402

DRAWING = b"lg2\r\nly3\r\nlc4\r\n0 0 100 0\r\nlc6\r\nlt2\r\n1 1 2 2\r\nci 0 0 10\r\n"
# Each line again, 10 right and 5 up, in its own attributes (the closing
# layer group and layer, the host's current ones, are those already written).
SHIFTED = b"lg2\r\nly3\r\nlc4\r\nlt1\r\n10 5 110 5\r\nlc6\r\nlt2\r\n11 6 12 7\r\n"
INSTALLED = [
    "include/varulo/common/MyFunc.h",
    "include/varulo/exchange/JwwGaibu.h",
    "include/varulo/platform/system.h",
    "lib/cmake/VaruloExchange/VaruloExchangeConfig.cmake",
    "lib/cmake/VaruloExchange/VaruloExchangeConfigVersion.cmake",
    "lib/cmake/VaruloExchange/VaruloExchangeTargets-CONFIG.cmake",
    "lib/cmake/VaruloExchange/VaruloExchangeTargets.cmake",
    "lib/libvarulo_common.a",
    "lib/libvarulo_exchange.a",
    "lib/libvarulo_system.a",
]


def build_settings():
    """The compiler options the package was built with (the sanitizer build
    puts them in CMAKE_CXX_FLAGS, which a package does not carry): a command
    built against it takes the same."""
    flags = {}
    with open(os.path.join(os.environ["VARULO_BIN"], "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            for name in ("CMAKE_CXX_FLAGS", "CMAKE_EXE_LINKER_FLAGS"):
                if line.startswith(name + ":"):
                    flags[name] = line.split("=", 1)[1].strip()
    return [f"-D{name}={value}" for name, value in flags.items() if value]


def run(command, cwd=None, env=None):
    proc = subprocess.run(command, cwd=cwd, env=env, capture_output=True, timeout=600)
    if proc.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({proc.returncode}):\n"
                             + proc.stdout.decode("utf-8", "replace")[-3000:]
                             + proc.stderr.decode("utf-8", "replace")[-3000:])
    return proc


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("cmake") is None or shutil.which("ninja") is None:
            raise unittest.SkipTest("cmake and ninja build the example")
        cls.work = tempfile.mkdtemp(prefix="varulo-package-")
        cls.prefix = os.path.join(cls.work, "prefix")
        run(["cmake", "--install", os.environ["VARULO_BIN"], "--prefix", cls.prefix])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_the_prefix_holds_the_exchange_layer_only(self):
        found = sorted(os.path.relpath(os.path.join(d, f), self.prefix).replace(os.sep, "/")
                       for d, _, files in os.walk(self.prefix) for f in files)
        # The targets of the build's configuration: -release, -debug, ...
        found = [re.sub(r"Targets-[a-z]+\.cmake$", "Targets-CONFIG.cmake", f) for f in found]
        self.assertEqual(found, INSTALLED)

    def test_the_example_command_built_against_the_package(self):
        build = os.path.join(self.work, "shift-lines")
        configure = ["cmake", "-S", os.path.join(varulo.source_dir(), "examples", "shift-lines"),
                     "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"] + build_settings()
        package = os.path.join(self.prefix, "lib", "cmake", "VaruloExchange")
        if varulo.emulator():
            # A cross toolchain looks for packages under its own root only.
            toolchain = os.path.join(varulo.source_dir(), "cmake", "mingw-w64.cmake")
            configure += [f"-DCMAKE_TOOLCHAIN_FILE={toolchain}", f"-DVaruloExchange_DIR={package}"]
        else:
            configure += [f"-DCMAKE_PREFIX_PATH={self.prefix}"]
        run(configure)
        run(["cmake", "--build", build])
        command = os.path.join(build, "shift-lines" + varulo.exe_suffix())
        self.assertTrue(os.path.isfile(command))

        # Paths relative to the work folder, so that they mean the same under Wine.
        with open(os.path.join(self.work, "drawing.txt"), "wb") as f:
            f.write(DRAWING)
        env = dict(os.environ, WINEDEBUG="-all")
        proc = run(varulo.emulator() + [varulo.executable("varulo-host"), "run", "drawing.txt",
                                        "--command", os.path.relpath(command, self.work),
                                        "--keep", "kept"], cwd=self.work, env=env)
        report = proc.stdout.decode("utf-8").replace("\r\n", "\n")
        self.assertIn("drawn: 2 entities\n", report)
        self.assertIn("  1 line: layer group 2, layer 3, colour 4, line type 1", report)
        self.assertIn("  1 line: layer group 2, layer 3, colour 6, line type 2", report)
        with open(os.path.join(self.work, "kept", "JWC_TEMP.TXT"), "rb") as f:
            self.assertEqual(f.read(), SHIFTED)


if __name__ == "__main__":
    unittest.main(verbosity=2)
