#!/bin/sh
# Runs every benchmark program of a build directory, with repetitions so that
# the median per call is reported. Usage: run-benchmarks.sh BUILD_DIR
set -eu

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
build_dir=$1
bench_dir=$(dirname "$0")/../bench

status=0
found=0
for source in "$bench_dir"/*_bench.cpp; do
    [ -e "$source" ] || continue
    name=$(basename "$source" .cpp)
    program=$build_dir/$name
    if [ ! -x "$program" ]; then
        echo "$name: not built in $build_dir (is Google Benchmark installed?)" >&2
        status=1
        continue
    fi
    found=$((found + 1))
    echo "== $name"
    "$program" --benchmark_repetitions=15 --benchmark_report_aggregates_only=true || status=1
done
[ "$found" -gt 0 ] || { echo "no benchmark programs found in $build_dir" >&2; status=1; }
exit $status
