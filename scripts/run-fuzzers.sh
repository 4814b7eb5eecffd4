#!/bin/sh
# Runs every libFuzzer target of a fuzz build for a bounded time each, all
# side by side: each target still gets its own SECONDS of running.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS_PER_TARGET
# Each target starts from its committed seed corpus (fuzz/corpus/NAME), copied
# so the committed seeds stay small; inputs that crash land in
# BUILD_DIR/artifacts/ and make the run fail.
set -eu
build_dir=$1
seconds=$2
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build_dir/artifacts"
names=""
for target in "$build_dir"/*_fuzz; do
    [ -x "$target" ] || continue
    name=$(basename "$target" _fuzz)
    work="$build_dir/corpus/$name"
    mkdir -p "$work"
    cp -n "$top/fuzz/corpus/$name"/* "$work"/ 2>/dev/null || true
    rm -f "$build_dir/$name.status"
    (
        if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$name-" \
            "$work" 2>"$build_dir/$name.log"; then
            echo 0 >"$build_dir/$name.status"
        else
            echo 1 >"$build_dir/$name.status"
        fi
    ) &
    names="$names $name"
done
echo "== fuzzing$names: $seconds s each, side by side"
wait
status=0
for name in $names; do
    echo "== $name"
    if [ "$(cat "$build_dir/$name.status" 2>/dev/null)" != 0 ]; then
        echo "!! $name found a failure; see $build_dir/$name.log and $build_dir/artifacts/" >&2
        tail -40 "$build_dir/$name.log" >&2
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$build_dir/$name.log" || true
done
exit $status
