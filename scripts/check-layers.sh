#!/bin/sh
# Refuses an include that runs upwards between the folders of src/. The
# layer graph comes from scripts/layer-deps.sh, the one reader of the DEPS
# files: each folder may include from its own and those its DEPS lists; a
# project header is always included by its folder ("calc/loan_math.h").
# Usage: check-layers.sh [SRC_DIR]
set -eu
src=${1:-src}
status=0
here=$(dirname "$0")
graph=${TMPDIR:-/tmp}/layer-graph.$$
sh "$here/layer-deps.sh" "$src" > "$graph" || status=1
while IFS=: read -r layer deps; do
    folder="$src/$layer/"
    allowed=$(echo "$layer" $deps)
    for file in "$folder"*.h "$folder"*.cpp; do
        [ -f "$file" ] || continue
        # Every quoted include, with its line number.
        grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
            sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1 \2/' > "${TMPDIR:-/tmp}/layers.$$" || true
        while read -r line header; do
            case "$header" in
                */*) target=${header%%/*} ;;
                *) echo "$file:$line: \"$header\": include project headers by their folder" >&2
                   status=1; continue ;;
            esac
            case " $allowed " in
                *" $target "*) ;;
                *) echo "$file:$line: $layer may not include \"$header\" ($layer may include: $allowed)" >&2
                   status=1 ;;
            esac
        done < "${TMPDIR:-/tmp}/layers.$$"
        rm -f "${TMPDIR:-/tmp}/layers.$$"
    done
done < "$graph"
rm -f "$graph"
[ $status -eq 0 ] && echo "layers: every include in $src runs downwards"
exit $status
