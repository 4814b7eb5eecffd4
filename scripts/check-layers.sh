#!/bin/sh
# Refuses an include that runs upwards between the folders of src/. Each
# folder's DEPS file lists the folders it may include from besides its own;
# a project header is always included by its folder ("calc/loan_math.h").
# Usage: check-layers.sh [SRC_DIR]
set -eu
src=${1:-src}
status=0
for folder in "$src"/*/; do
    layer=$(basename "$folder")
    if [ ! -f "$folder/DEPS" ]; then
        echo "$folder: no DEPS file lists what $layer may include" >&2
        status=1
        continue
    fi
    allowed=$(echo "$layer" $(grep -v "^[[:space:]]*#" "$folder/DEPS"))
    for dep in $allowed; do
        if [ ! -d "$src/$dep" ]; then
            echo "$src/$layer/DEPS: '$dep' is not a folder of $src" >&2
            status=1
        fi
    done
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
done
[ $status -eq 0 ] && echo "layers: every include in $src runs downwards"
exit $status
