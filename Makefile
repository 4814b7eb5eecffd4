# Front door: `make run` builds and starts the worksheet, `make test` installs
# what is missing, builds and runs every test.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run build test test-normal test-sanitize bench deps-build deps-test clean

run: build
	./build/release/tallyvista

build: deps-build
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

deps-build:
	@./scripts/install-deps.sh build

deps-test:
	@./scripts/install-deps.sh test

test: deps-test test-normal test-sanitize

test-normal:
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test

test-sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

bench: deps-test
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	./scripts/run-benchmarks.sh build/test

clean:
	rm -rf build
