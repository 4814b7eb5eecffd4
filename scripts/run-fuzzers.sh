#!/bin/sh
# Runs every libFuzzer target of a fuzz build for a bounded time each.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS_PER_TARGET
# Each target starts from its committed seed corpus (fuzz/corpus/NAME), copied
# so the committed seeds stay small; inputs that crash land in
# BUILD_DIR/artifacts/ and make the run fail.
set -eu
build_dir=$1
seconds=$2
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build_dir/artifacts"
status=0
for target in "$build_dir"/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target" _fuzz)
    work="$build_dir/corpus/$name"
    mkdir -p "$work"
    cp -n "$top/fuzz/corpus/$name"/* "$work"/ 2>/dev/null || true
    echo "== $name: $seconds s"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$name-" \
        "$work" 2>"$build_dir/$name.log"; then
        echo "!! $name found a failure; see $build_dir/$name.log and $build_dir/artifacts/" >&2
        tail -40 "$build_dir/$name.log" >&2
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$build_dir/$name.log" || true
done
exit $status
