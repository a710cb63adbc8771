# The two commands a newcomer needs: `make run` and `make test`.
.PHONY: all deps build test test-debug test-mingw run bench dist test-dist clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

test: build
	ctest --preset release
	$(MAKE) test-mingw

test-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug
	ctest --preset debug

# The Windows build: Varulo.exe and the other executables cross-built with
# MinGW-w64, every test under Wine (a private prefix in build/mingw/wine).
test-mingw: deps
	cmake --preset mingw >/dev/null
	cmake --build --preset mingw
	ctest --preset mingw

# The release package: dist/Varulo-<version>-win64.zip and dist/SHA256SUMS.
dist: deps
	cmake --preset dist >/dev/null
	cmake --build --preset dist

# The package built again from a clone in another folder must be the same
# bytes, and the unpacked Varulo.exe must work where a user puts it.
test-dist: dist
	python3 tests/dist/test_dist.py

run: build
	@bash scripts/run-demo.sh

# Varulo side by side with mawk, GEOS's offset curve, cat and its own window:
# the table of docs/PERFORMANCE.md, in about three minutes. It needs mawk and
# GNU time, and the benchmarks beside it (bench/bench_*.cpp) Google Benchmark,
# which the build leaves out when it is missing; `make deps` installs them.
bench: build
	@missing=""; \
	command -v mawk >/dev/null || missing="$$missing mawk"; \
	[ -x /usr/bin/time ] || missing="$$missing time"; \
	[ -x build/release/bin/bench_exchange_reader ] || missing="$$missing libbenchmark-dev"; \
	if [ -n "$$missing" ]; then \
	  echo "make bench needs the Debian packages$$missing" \
	    "(bash scripts/install-deps.sh installs them)" >&2; \
	  exit 1; \
	fi
	python3 bench/run.py --bin build/release

clean:
	rm -rf build dist
