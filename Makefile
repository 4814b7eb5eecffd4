# Front door: `make run` builds and starts the worksheet, `make test` installs
# what is missing, builds and runs every test.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run build test test-normal test-sanitize test-fuzz fuzz fuzz-build plain-build bench deps-build deps-test clean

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

# `make test` runs every step: lint-checks, test-normal, test-sanitize,
# plain-build and fuzz-build side by side under one job server of JOBS jobs,
# so that their builds together run no more compilers than that; then the
# fuzzers, alone, as they keep every processor busy for a fixed time. Each
# step writes its output to build/logs/STEP.log; a step that fails shows the
# end of its log (without the tests that passed) and fails `make test`, after
# the steps beside it have finished.
SIDE_BY_SIDE_STEPS = lint-checks test-normal test-sanitize plain-build fuzz-build
LOGGED_STEPS = $(addprefix logged-,$(SIDE_BY_SIDE_STEPS) test-fuzz)

test:
	@$(MAKE) --no-print-directory deps-test
	@$(MAKE) --no-print-directory -j $(JOBS) -k $(addprefix logged-,$(SIDE_BY_SIDE_STEPS))
	@$(MAKE) --no-print-directory logged-test-fuzz

.PHONY: $(LOGGED_STEPS)
$(LOGGED_STEPS): logged-%:
	@mkdir -p build/logs; start=$$(date +%s); echo "== $*: started, output in build/logs/$*.log"; \
	if $(MAKE) --no-print-directory $* BUILD_JOBS= >build/logs/$*.log 2>&1; then \
	    echo "== $*: passed in $$(($$(date +%s) - start)) s"; \
	else \
	    echo "!! $*: FAILED after $$(($$(date +%s) - start)) s; the end of build/logs/$*.log:"; \
	    grep -Ev '^ *Start +[0-9]+: |Test +#[0-9]+: .* Passed' build/logs/$*.log | \
	        tail -n 60 | sed 's/^/   /'; exit 1; \
	fi

# Jobs of one build run by itself; under `make test` the job server decides.
BUILD_JOBS = -j $(JOBS)

test-normal:
	cmake --preset test
	+cmake --build --preset test $(BUILD_JOBS)
	ctest --preset test

test-sanitize:
	cmake --preset sanitize
	+cmake --build --preset sanitize $(BUILD_JOBS)
	ctest --preset sanitize

# A packager's build with a compiler and CMake alone: the test packages
# hidden, a release build configured, built and installed in build/plain.
plain-build:
	+./scripts/check-plain-build.sh build/plain $(BUILD_JOBS)

fuzz-build:
	cmake --preset fuzz
	+cmake --build --preset fuzz $(BUILD_JOBS)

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

# Installing, packaging and lint.
.PHONY: install uninstall package lint lint-checks format

# make install [PREFIX=/usr] [DESTDIR=/tmp/stage] installs the release build
# under PREFIX (the configured prefix, /usr/local, when not given), below
# DESTDIR when given. make uninstall removes what it installed; give it the
# same DESTDIR.
PREFIX ?=
MANIFEST = build/release/install_manifest.txt

install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release $(if $(PREFIX),--prefix "$(PREFIX)")

uninstall:
	@if [ ! -f $(MANIFEST) ]; then echo "$(MANIFEST) not found: nothing was installed" >&2; exit 1; fi
	@while IFS= read -r file || [ -n "$$file" ]; do \
	    echo "-- Removing: $(DESTDIR)$$file"; \
	    rm -f "$(DESTDIR)$$file"; \
	    case "$${file%/*}" in */doc/tallyvista) rmdir "$(DESTDIR)$${file%/*}" 2>/dev/null || true ;; esac; \
	done < $(MANIFEST)

# The Debian package of the release build, in build/package/.
package: deps-test build
	cpack --config build/release/CPackConfig.cmake -B build/package
	@ls build/package/*.deb

CLANG_FORMAT ?= clang-format-14
CLANG_TIDY ?= clang-tidy-14
FORMAT_SOURCES = $(wildcard src/*/*.cpp src/*/*.h tests/*/*.cpp tests/*/*.h bench/*.cpp bench/*.h fuzz/*.cpp fuzz/*.h)
TIDY_SOURCES = $(wildcard src/*/*.cpp)

# Both checks run, whatever the first one finds; clang-tidy reads the compile
# flags from a configure-only tree in build/lint. It checks JOBS files at a
# time, the largest first, and shows each file's findings in one piece.
lint: deps-test
	@$(MAKE) --no-print-directory lint-checks

lint-checks:
	@./scripts/check-layers.sh src
	@cmake -S . -B build/lint -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
	    -DTALLYVISTA_TESTS=OFF -DTALLYVISTA_BENCH=OFF >/dev/null
	@status=0; \
	echo "clang-format: $(words $(FORMAT_SOURCES)) files"; \
	$(CLANG_FORMAT) --dry-run -Werror $(FORMAT_SOURCES) || status=1; \
	echo "clang-tidy: $(words $(TIDY_SOURCES)) files, $(JOBS) at a time"; \
	ls -S $(TIDY_SOURCES) | xargs -P $(JOBS) -n 1 sh -c \
	    'out=$$($(CLANG_TIDY) -p build/lint --quiet --warnings-as-errors="*" "$$0" 2>&1); \
	    status=$$?; out=$$(printf "%s\n" "$$out" | grep -Ev "^[0-9]+ warnings? generated\.$$"); \
	    [ -z "$$out" ] || printf "%s\n" "$$out"; exit $$status' || status=1; \
	exit $$status

format:
	$(CLANG_FORMAT) -i $(FORMAT_SOURCES)
