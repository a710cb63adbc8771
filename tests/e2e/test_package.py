"""The exchange layer as a library, taken as outside developers take one,
each in a CMake project (or a compiler command line) of their own in a
fresh folder, and each command run through `varulo-host run`, which must
report and return exactly what it drew. On the Windows build everything is
cross-built with the same toolchain and runs under Wine.

- an installed prefix: `cmake --install` of this build, then
  find_package(VaruloExchange) (examples/shift-lines), and the toolchain
  file installed with the Windows package as the only setting;
- pkg-config: the same command compiled with `pkg-config --cflags --libs
  varulo-exchange`, from a prefix moved after installing;
- a subproject: examples/frame taking Varulo's source tree in with
  add_subdirectory, and from a local Git repository with FetchContent: the
  library alone is built, nothing of Varulo's lands in the project's build
  root or in its install;
- a shared build (BUILD_SHARED_LIBS), whose library exports only the names
  of the installed headers on Linux;
- callers in C++14: CMake raises them to C++17, a compiler told -std=c++14
  stops at the installed header's own message;
- a comment of four words that reads back as no line (examples/frame);
- a caller with headers of its own named as ours (platform/system.h,
  common/MyFunc.h), and with a DetSin function of its own, which links
  against the static library too: our own names stand in namespace varulo.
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
# shift-lines: each line again, 10 right and 5 up, in its own attributes
# (the closing layer group and layer, the host's current ones, are those
# already written).
SHIFTED = b"lg2\r\nly3\r\nlc4\r\nlt1\r\n10 5 110 5\r\nlc6\r\nlt2\r\n11 6 12 7\r\n"
# frame: the selection spans (-10, -10) to (100, 10); a margin of 5.5 around
# it, in the host's current attributes (the first record of each kind). Its
# comment, four words, is one field after the quote: no line for the host.
FRAMED = (b"lg2\r\nly3\r\nlc4\r\nlt2\r\nh# \" framed by frame\r\n"
          b"pl\r\n-15.5 -15.5 105.5 -15.5\r\n"
          b"105.5 -15.5 105.5 15.5\r\n105.5 15.5 -15.5 15.5\r\n-15.5 15.5 -15.5 -15.5\r\n#\r\n")
HEADERS = [
    "include/varulo/common/MyFunc.h",
    "include/varulo/exchange/JwwGaibu.h",
    "include/varulo/exchange/kinds.h",
    "include/varulo/exchange/read_report.h",
    "include/varulo/exchange/views.h",
    "include/varulo/platform/system.h",
]
PACKAGE = [
    "lib/cmake/VaruloExchange/VaruloExchangeConfig.cmake",
    "lib/cmake/VaruloExchange/VaruloExchangeConfigVersion.cmake",
    "lib/cmake/VaruloExchange/VaruloExchangeTargets-CONFIG.cmake",
    "lib/cmake/VaruloExchange/VaruloExchangeTargets.cmake",
]
STATIC_LIBRARIES = ["lib/libvarulo_common.a", "lib/libvarulo_exchange.a", "lib/libvarulo_system.a"]
PKG_CONFIG = ["lib/pkgconfig/varulo-exchange.pc"]
TOOLCHAIN = ["lib/cmake/VaruloExchange/mingw-w64-toolchain.cmake"]
# Names of ours that the shared library must not export: they would meet a
# command's own.
HIDDEN = ["DetSin", "DetCos", "DetAtan2", "RealOf", "IntOf", "Digits15", "RecordForm", "rules::",
          "TTokenizer"]
CXX14_MESSAGE = "Varulo's exchange layer needs C++17 or later"


def windows():
    return bool(varulo.emulator())


def cache_value(name):
    with open(os.path.join(os.environ["VARULO_BIN"], "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    return ""


def build_flags():
    """The compiler and linker options the package was built with (the
    sanitizer build puts them in CMAKE_CXX_FLAGS, which a package does not
    carry): whatever is built against it takes the same."""
    return {"CMAKE_CXX_FLAGS": cache_value("CMAKE_CXX_FLAGS"),
            "CMAKE_EXE_LINKER_FLAGS": cache_value("CMAKE_EXE_LINKER_FLAGS")}


def cmake_flags():
    flags = build_flags()
    out = [f"-D{name}={value}" for name, value in flags.items() if value]
    if flags["CMAKE_EXE_LINKER_FLAGS"]:
        out.append(f"-DCMAKE_SHARED_LINKER_FLAGS={flags['CMAKE_EXE_LINKER_FLAGS']}")
    return out


def source_toolchain():
    """A toolchain file of the user's own for the Windows build: the plain
    one in Varulo's tree, which knows nothing of the tree's Wine runner."""
    return os.path.join(varulo.source_dir(), "cmake", "mingw-w64-toolchain.cmake")


def compiler():
    """The C++ compiler of this build (for the Windows build, MinGW's)."""
    return os.environ.get("VARULO_CXX") or cache_value("CMAKE_CXX_COMPILER")


def run(command, cwd=None, env=None):
    proc = subprocess.run(command, cwd=cwd, env=env, capture_output=True, timeout=900)
    if proc.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({proc.returncode}):\n"
                             + proc.stdout.decode("utf-8", "replace")[-3000:]
                             + proc.stderr.decode("utf-8", "replace")[-3000:])
    return proc


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder).replace(os.sep, "/")
                  for d, _, names in os.walk(folder) for f in names)


def configure(source, build, *settings):
    run(["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"]
        + cmake_flags() + list(settings))


def build(folder):
    run(["cmake", "--build", folder, "--parallel", "4"])


def planned_links(folder):
    """What a build of the folder would link: (kind, file name) pairs."""
    proc = run(["ninja", "-C", folder, "-n"])
    links = re.findall(r"Linking CXX (executable|static library|shared library) (\S+)",
                       proc.stdout.decode("utf-8", "replace"))
    return sorted((kind, os.path.basename(name)) for kind, name in links)


def imported_dlls(exe):
    proc = run([shutil.which("x86_64-w64-mingw32-objdump") or "objdump", "-p", exe])
    return sorted(set(re.findall(r"DLL Name: (\S+)", proc.stdout.decode("utf-8", "replace"))))


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("cmake") is None or shutil.which("ninja") is None:
            raise unittest.SkipTest("cmake and ninja build the examples")
        cls.work = tempfile.mkdtemp(prefix="varulo-package-")
        cls.prefix = os.path.join(cls.work, "prefix")
        run(["cmake", "--install", os.environ["VARULO_BIN"], "--prefix", cls.prefix])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def folder(self, name):
        path = os.path.join(self.work, name)
        shutil.rmtree(path, ignore_errors=True)
        return path

    def against_prefix(self, prefix=None):
        """The settings that find the installed package: its prefix, or on
        Windows the toolchain file installed with it, and nothing else."""
        prefix = prefix or self.prefix
        if windows():
            return [f"-DCMAKE_TOOLCHAIN_FILE={prefix}/{TOOLCHAIN[0]}"]
        return [f"-DCMAKE_PREFIX_PATH={prefix}"]

    def cross(self):
        return [f"-DCMAKE_TOOLCHAIN_FILE={source_toolchain()}"] if windows() else []

    def example(self, name):
        return os.path.join(varulo.source_dir(), "examples", name)

    def run_command(self, command, drawn, expected):
        """The command through varulo-host run on DRAWING: its report and the
        file it gave back."""
        run_dir = tempfile.mkdtemp(dir=self.work)
        # Paths relative to the run folder, so that they mean the same under Wine.
        with open(os.path.join(run_dir, "drawing.txt"), "wb") as f:
            f.write(DRAWING)
        env = dict(os.environ, WINEDEBUG="-all")
        proc = run(varulo.emulator() + [varulo.executable("varulo-host"), "run", "drawing.txt",
                                        "--command", os.path.relpath(command, run_dir),
                                        "--keep", "kept"], cwd=run_dir, env=env)
        report = proc.stdout.decode("utf-8").replace("\r\n", "\n")
        self.assertIn(f"drawn: {drawn} entities\n", report)
        with open(os.path.join(run_dir, "kept", "JWC_TEMP.TXT"), "rb") as f:
            self.assertEqual(f.read(), expected)
        return report

    def assert_static_exe(self, exe):
        """A Windows command needs no DLL of the compiler's."""
        if windows():
            dlls = [d.lower() for d in imported_dlls(exe)]
            runtime = [d for d in dlls if re.match(r"lib(stdc\+\+|gcc|winpthread)", d)]
            self.assertEqual(runtime, [], dlls)

    # ---- the installed prefix ------------------------------------------------------

    def test_the_prefix_holds_the_exchange_layer_only(self):
        found = files_under(self.prefix)
        # The targets of the build's configuration: -release, -debug, ...
        found = [re.sub(r"Targets-[a-z]+\.cmake$", "Targets-CONFIG.cmake", f) for f in found]
        expected = HEADERS + PACKAGE + STATIC_LIBRARIES + PKG_CONFIG
        if windows():
            expected += TOOLCHAIN
        self.assertEqual(found, sorted(expected))

    def test_the_example_command_built_against_the_package(self):
        build_dir = self.folder("shift-lines")
        configure(self.example("shift-lines"), build_dir, *self.against_prefix())
        build(build_dir)
        command = os.path.join(build_dir, "shift-lines" + varulo.exe_suffix())
        report = self.run_command(command, 2, SHIFTED)
        self.assertIn("  1 line: layer group 2, layer 3, colour 4, line type 1", report)
        self.assertIn("  1 line: layer group 2, layer 3, colour 6, line type 2", report)
        self.assert_static_exe(command)

    # Every installed header compiles on its own, reaching the others through
    # the prefix alone, warning-free in C++17 and C++20.
    def test_every_installed_header_stands_alone(self):
        compilers = [compiler()]
        if not windows() and shutil.which("clang++"):
            compilers.append(shutil.which("clang++"))
        source = os.path.join(self.work, "header.cpp")
        for cxx in compilers:
            for standard in ("c++17", "c++20"):
                for header in HEADERS:
                    with open(source, "w", encoding="utf-8") as f:
                        f.write(f"#include <{header[len('include/'):]}>\n")
                    with self.subTest(compiler=cxx, standard=standard, header=header):
                        run([cxx, f"-std={standard}", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
                             "-fsyntax-only", "-I", os.path.join(self.prefix, "include"), source])

    # ---- pkg-config ------------------------------------------------------------------

    def test_pkg_config_from_a_moved_prefix(self):
        if shutil.which("pkg-config") is None:
            self.skipTest("pkg-config")
        moved = os.path.join(self.folder("moved"), "varulo")
        shutil.copytree(self.prefix, moved)
        env = dict(os.environ, PKG_CONFIG_LIBDIR=os.path.join(moved, "lib", "pkgconfig"))
        env.pop("PKG_CONFIG_PATH", None)
        proc = run(["pkg-config", "--cflags", "--libs", "varulo-exchange"], env=env)
        flags = proc.stdout.decode("utf-8").split()
        includes = [os.path.normpath(f[2:]) for f in flags if f.startswith("-I")]
        self.assertEqual(includes, [os.path.join(moved, "include")])
        command = os.path.join(os.path.dirname(moved), "shift-lines" + varulo.exe_suffix())
        extra = build_flags()
        run([compiler(), "-std=c++17", *extra["CMAKE_CXX_FLAGS"].split(),
             os.path.join(self.example("shift-lines"), "main.cpp"), "-o", command, *flags,
             *extra["CMAKE_EXE_LINKER_FLAGS"].split()])
        self.run_command(command, 2, SHIFTED)
        self.assert_static_exe(command)

    # ---- C++14 ---------------------------------------------------------------------

    def test_a_cxx14_compile_stops_at_the_headers_own_message(self):
        source = os.path.join(self.work, "cxx14.cpp")
        for header in HEADERS:
            with open(source, "w", encoding="utf-8") as f:
                f.write(f"#include <{header[len('include/'):]}>\nint main() {{ return 0; }}\n")
            with self.subTest(header=header):
                proc = subprocess.run([compiler(), "-std=c++14", "-fsyntax-only", "-I",
                                       os.path.join(self.prefix, "include"), source],
                                      capture_output=True, timeout=300)
                self.assertNotEqual(proc.returncode, 0)
                errors = [line for line in proc.stderr.decode("utf-8", "replace").splitlines()
                          if "error" in line]
                self.assertIn(CXX14_MESSAGE, errors[0])

    # CMake compiles whatever links Varulo::exchange as C++17 at least (and
    # the header's own check agrees, or the build would stop).
    def test_a_cxx14_project_is_raised_to_cxx17(self):
        project = self.folder("cxx14-project")
        os.makedirs(project)
        with open(os.path.join(project, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write("cmake_minimum_required(VERSION 3.25)\nproject(Old LANGUAGES CXX)\n"
                    "set(CMAKE_CXX_STANDARD 14)\nset(CMAKE_CXX_EXTENSIONS OFF)\n"
                    "find_package(VaruloExchange 1.0 CONFIG REQUIRED)\n"
                    "add_executable(old main.cpp)\n"
                    "target_link_libraries(old PRIVATE Varulo::exchange)\n")
        with open(os.path.join(project, "main.cpp"), "w", encoding="utf-8") as f:
            f.write("#include <varulo/exchange/JwwGaibu.h>\n"
                    "int main() { TJGdata jg; return static_cast<int>(jg.Lines().size()); }\n")
        build_dir = os.path.join(project, "build")
        configure(project, build_dir, *self.against_prefix(),
                  "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON")
        build(build_dir)
        with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
            self.assertIn("-std=c++17", f.read())

    # ---- a command with names and headers of its own ------------------------------------

    def test_own_headers_named_as_ours(self):
        build_dir = self.folder("frame-installed")
        configure(self.example("frame"), build_dir, *self.against_prefix())
        build(build_dir)
        self.run_command(os.path.join(build_dir, "frame" + varulo.exe_suffix()), 4, FRAMED)

    def test_own_detsin_with_the_static_library(self):
        build_dir = self.folder("frame-detsin")
        configure(self.example("frame"), build_dir, *self.against_prefix(), "-DFRAME_OWN_DETSIN=ON")
        build(build_dir)
        self.run_command(os.path.join(build_dir, "frame" + varulo.exe_suffix()), 4, FRAMED)

    # ---- as a subproject -------------------------------------------------------------

    def assert_library_alone(self, build_dir, library_dir):
        """The build links the command and the exchange library, nothing
        else of ours, and leaves nothing of ours in the project's build root
        but the subproject's own folder."""
        exe = "frame" + varulo.exe_suffix()
        self.assertEqual(planned_links(build_dir),
                         [("executable", exe), ("static library", "libvarulo_common.a"),
                          ("static library", "libvarulo_exchange.a"),
                          ("static library", "libvarulo_system.a")])
        root = set(os.listdir(build_dir)) - {".ninja_deps", ".ninja_log"}
        self.assertEqual(root, {"CMakeCache.txt", "CMakeFiles", "build.ninja",
                                "cmake_install.cmake", library_dir})

    def assert_installs_its_own_only(self, build_dir):
        user_prefix = self.folder(os.path.basename(build_dir) + "-prefix")
        run(["cmake", "--install", build_dir, "--prefix", user_prefix])
        self.assertEqual(files_under(user_prefix), ["bin/frame" + varulo.exe_suffix()])

    def test_a_subproject_by_add_subdirectory(self):
        build_dir = self.folder("frame-subdirectory")
        configure(self.example("frame"), build_dir, *self.cross(),
                  f"-DVARULO_SOURCE_DIR={varulo.source_dir()}")
        self.assert_library_alone(build_dir, "varulo")
        build(build_dir)
        command = os.path.join(build_dir, "frame" + varulo.exe_suffix())
        self.run_command(command, 4, FRAMED)
        self.assert_static_exe(command)
        self.assert_installs_its_own_only(build_dir)

    def test_a_subproject_by_fetch_content_from_a_local_repository(self):
        if shutil.which("git") is None:
            self.skipTest("git")
        repository = self.folder("varulo.git")
        self.make_repository(repository)
        build_dir = self.folder("frame-fetched")
        configure(self.example("frame"), build_dir, *self.cross(), f"-DVARULO_GIT={repository}",
                  "-DVARULO_GIT_TAG=main")
        self.assert_library_alone(build_dir, "_deps")
        build(build_dir)
        self.run_command(os.path.join(build_dir, "frame" + varulo.exe_suffix()), 4, FRAMED)
        self.assert_installs_its_own_only(build_dir)

    def make_repository(self, repository):
        """A Git repository of the source tree as it stands, uncommitted
        changes included."""
        source = varulo.source_dir()
        listed = run(["git", "-C", source, "ls-files", "-co", "--exclude-standard", "-z"])
        for name in listed.stdout.decode("utf-8").split("\0"):
            if name and os.path.isfile(os.path.join(source, name)):
                os.makedirs(os.path.dirname(os.path.join(repository, name)), exist_ok=True)
                shutil.copy2(os.path.join(source, name), os.path.join(repository, name))
        git = ["git", "-C", repository, "-c", "user.name=test", "-c", "user.email=test@example.org"]
        run(git[:3] + ["init", "-q", "-b", "main"])
        run(git + ["add", "-A"])
        run(git + ["commit", "-q", "-m", "the tree under test"])

    # ---- a shared build --------------------------------------------------------------

    def test_a_shared_build(self):
        build_dir = self.folder("shared-build")
        configure(varulo.source_dir(), build_dir, *self.cross(), "-DBUILD_SHARED_LIBS=ON",
                  "-DVARULO_EXCHANGE_ONLY=ON", "-DVARULO_INSTALL=ON")
        build(build_dir)
        prefix = self.folder("shared-prefix")
        run(["cmake", "--install", build_dir, "--prefix", prefix])
        found = [re.sub(r"Targets-[a-z]+\.cmake$", "Targets-CONFIG.cmake", f)
                 for f in files_under(prefix)]
        if windows():
            libraries = ["bin/libvarulo-exchange.dll", "lib/libvarulo-exchange.dll.a"]
            expected = HEADERS + PACKAGE + PKG_CONFIG + TOOLCHAIN + libraries
        else:
            libraries = ["lib/libvarulo-exchange.so", "lib/libvarulo-exchange.so.1",
                         "lib/libvarulo-exchange.so.1.0.0"]
            expected = HEADERS + PACKAGE + PKG_CONFIG + libraries
        self.assertEqual(found, sorted(expected))
        if not windows():
            self.assert_exports_the_interface_only(os.path.join(prefix, libraries[-1]))

        command_dir = self.folder("shift-lines-shared")
        configure(self.example("shift-lines"), command_dir, *self.against_prefix(prefix))
        build(command_dir)
        command = os.path.join(command_dir, "shift-lines" + varulo.exe_suffix())
        if windows():
            # A DLL is found beside the program that loads it.
            shutil.copy2(os.path.join(prefix, libraries[0]), command_dir)
            self.assertIn("libvarulo-exchange.dll", imported_dlls(command))
            self.assert_static_exe(os.path.join(command_dir, "libvarulo-exchange.dll"))
        self.run_command(command, 2, SHIFTED)
        self.assert_static_exe(command)
        if not windows():
            # Our DetSin stays inside the library, so a command's own links.
            frame_dir = self.folder("frame-shared")
            configure(self.example("frame"), frame_dir, *self.against_prefix(prefix),
                      "-DFRAME_OWN_DETSIN=ON")
            build(frame_dir)
            self.run_command(os.path.join(frame_dir, "frame"), 4, FRAMED)

    def assert_exports_the_interface_only(self, library):
        objdump = run(["objdump", "-p", library]).stdout.decode("utf-8")
        self.assertRegex(objdump, r"SONAME\s+libvarulo-exchange\.so\.1\n")
        symbols = re.findall(r"^\S+ [A-Za-z] (.+)$", run(["nm", "-DC", "--defined-only", library])
                             .stdout.decode("utf-8"), re.M)
        declared = set()
        for header in HEADERS:
            with open(os.path.join(self.prefix, header), encoding="utf-8") as f:
                declared |= set(re.findall(r"\b([A-Za-z_]\w*)\s*[({]", f.read()))
        strays = []
        for symbol in symbols:
            # The name itself: no parameters, no ABI tag, no "vtable for".
            name = re.sub(r"^(typeinfo name for|typeinfo for|vtable for) ", "", symbol)
            name = re.sub(r"\[abi:\w+\]", "", name.split("(")[0])
            first = re.split(r"::|<", re.sub(r"^platform::", "", name))[0]
            if first not in declared or any(h in name for h in HIDDEN):
                strays.append(symbol)
        self.assertEqual(strays, [])
        self.assertIn("TJGdata::StartFromHost(TJGdata const&)", symbols)
        self.assertIn("EllipsePtDeg(double, double, double, double, double, double, double&, "
                      "double&)", symbols)

if __name__ == "__main__":
    unittest.main(verbosity=2)
