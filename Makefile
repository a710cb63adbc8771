# The two commands a newcomer needs: `make run` and `make test`.
.PHONY: all deps build test test-debug test-mingw run bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

test: build
	ctest --preset release

test-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug
	ctest --preset debug

run: build
	@bash scripts/run-demo.sh

clean:
	rm -rf build
