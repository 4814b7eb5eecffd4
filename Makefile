# Front door: `make run` builds and starts the worksheet, `make test` installs
# what is missing, builds and runs every test.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run build test test-normal test-sanitize test-fuzz fuzz fuzz-build bench deps-build deps-test clean

# Seconds each fuzz target runs: briefly in `make test`, longer in `make fuzz`.
FUZZ_TEST_SECONDS ?= 30
FUZZ_SECONDS ?= 300

run: build
	./build/release/tallyvista

build: deps-build
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

deps-build:
	@./scripts/install-deps.sh build

deps-test:
	@./scripts/install-deps.sh test

test: deps-test test-normal test-sanitize test-fuzz

test-normal:
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test

test-sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

fuzz-build:
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

test-fuzz: fuzz-build
	./scripts/run-fuzzers.sh build/fuzz $(FUZZ_TEST_SECONDS)

fuzz: deps-test fuzz-build
	./scripts/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

bench: deps-test
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	./scripts/run-benchmarks.sh build/test

clean:
	rm -rf build
