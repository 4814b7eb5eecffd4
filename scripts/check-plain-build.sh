#!/bin/sh
# A packager's build, on a machine with a compiler and CMake alone: with the
# test packages hidden (pkg-config finds nothing, find_package is told not to
# look), the plain configure, build and install give the program, its manual
# page and the README, and the configure says in one line what it left out.
# Asked for by name, the tests then stop the configure.
# Usage: check-plain-build.sh SCRATCH_DIR [BUILD_OPTIONS...]
#   SCRATCH_DIR is emptied first; BUILD_OPTIONS go to cmake --build (-j 8).
set -eu
[ $# -ge 1 ] || { echo "usage: $0 SCRATCH_DIR [BUILD_OPTIONS...]" >&2; exit 2; }
scratch=$1
shift
source_dir=$(cd "$(dirname "$0")/.." && pwd)

rm -rf "$scratch"
mkdir -p "$scratch/no-packages"
scratch=$(cd "$scratch" && pwd)
export PKG_CONFIG_LIBDIR="$scratch/no-packages"
unset PKG_CONFIG_PATH
hidden="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"

fail() { echo "plain build: $*" >&2; exit 1; }

# shellcheck disable=SC2086 # $hidden is two options
cmake -S "$source_dir" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release $hidden \
    >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; fail "the configure failed"; }
cat "$scratch/configure.log"
left_out="-- Not built: tests (GoogleTest and libvterm not found), benchmarks (Google Benchmark not found); to build them: apt-get install libgtest-dev libvterm-dev libbenchmark-dev, or make test"
[ "$(grep -c 'Not built' "$scratch/configure.log")" -eq 1 ] &&
    grep -qxF -- "$left_out" "$scratch/configure.log" ||
    fail "the configure does not say in one line what it left out"

cmake --build "$scratch/build" "$@"
DESTDIR="$scratch/stage" cmake --install "$scratch/build" --prefix /usr

installed=$(cd "$scratch/stage" && find . -type f | sort | tr '\n' ' ')
expected="./usr/bin/tallyvista ./usr/share/doc/tallyvista/README.md ./usr/share/man/man1/tallyvista.1.gz "
[ "$installed" = "$expected" ] || fail "installed $installed, not $expected"
version=$("$scratch/stage/usr/bin/tallyvista" --version)
[ "$version" = "tallyvista 1.1" ] || fail "the installed program says '$version'"

# shellcheck disable=SC2086
if cmake -S "$source_dir" -B "$scratch/asked" -DTALLYVISTA_TESTS=ON $hidden \
    >"$scratch/asked.log" 2>&1; then
    fail "the tests asked for were configured without their packages"
fi
grep -q "CMake Error" "$scratch/asked.log" || fail "the tests asked for failed without an error"
echo "plain build: built and installed without the test packages; asked for, the tests need them"
