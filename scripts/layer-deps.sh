#!/bin/sh
# The layer graph of src/, read from each folder's DEPS file: the folders it
# may use besides its own, one or more a line, lines starting with # aside.
# Prints one line per folder, "folder: dep dep ...". A folder without a DEPS
# file, or a name in one that is no folder, is named on stderr and the
# status is 1. The one reader of the DEPS files: CMake (cmake/layers.cmake)
# and scripts/check-layers.sh both take the graph from here.
# Usage: layer-deps.sh [SRC_DIR]
set -eu
src=${1:-src}
status=0
for folder in "$src"/*/; do
    layer=$(basename "$folder")
    if [ ! -f "$folder/DEPS" ]; then
        echo "$src/$layer has no DEPS file naming the folders it may use" >&2
        status=1
        continue
    fi
    deps=$(grep -v "^[[:space:]]*#" "$folder/DEPS" | tr -s ' \t\n' '   ' | sed 's/^ *//; s/ *$//') || true
    for dep in $deps; do
        if [ ! -d "$src/$dep" ]; then
            echo "$src/$layer/DEPS names '$dep', which is not a folder of $src" >&2
            status=1
        fi
    done
    echo "$layer:${deps:+ $deps}"
done
exit $status
