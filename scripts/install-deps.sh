#!/bin/sh
# Installs the Debian packages that building and testing Tallyvista need,
# where they are missing. Usage: install-deps.sh [build|test]
#   build  what `make run` needs: a compiler and CMake
#   test   that and everything the tests, benchmarks, fuzzers, `make package`
#          and `make lint` use
set -eu

build_packages="g++ cmake make pkg-config"
test_packages="$build_packages libgtest-dev libvterm-dev libbenchmark-dev clang-14 libclang-rt-14-dev mandoc dpkg-dev file clang-format-14 clang-tidy-14 hledger ledger beancount"

case "${1:-test}" in
    build) wanted=$build_packages ;;
    test) wanted=$test_packages ;;
    *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing missing packages:$missing"
if [ "$(id -u)" -eq 0 ]; then
    apt_get="apt-get"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    apt_get="sudo apt-get"
else
    echo "Cannot install packages without root. Run this once, then try again:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# The package lists may be stale or absent on a fresh machine.
$apt_get install -y --no-install-recommends $missing </dev/null ||
    { $apt_get update </dev/null && $apt_get install -y --no-install-recommends $missing </dev/null; }
