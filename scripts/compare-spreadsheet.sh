#!/bin/bash
# The whole program against a spreadsheet on the same schedule: a scripted
# run that reads the longest analysis the worksheet takes, 32754 months, and
# saves it (read, nine recalculations, the file written and flushed to disk),
# and Gnumeric's `ssconvert --recalc` on a sheet of the same 32754 rows of
# formulas
# (interest, principal, balance, due month and year, paid mark) written out
# as CSV. Reports the median of RUNS wall-clock runs of each and their ratio;
# each run is timed from the shell that starts it, process start included.
# Usage: compare-spreadsheet.sh PROGRAM [RUNS]   (needs ssconvert: apt-get install gnumeric)
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 PROGRAM [RUNS]" >&2
    exit 2
fi
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
runs=${2:-11}
command -v ssconvert >/dev/null || { echo "ssconvert not found (apt-get install gnumeric)" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tallyvista-sheet-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# The number of monthly payments timed. The first payment year must be 1 or
# later, so from January of year 1 (month index 13) the longest term whose
# last payment still has a month index below 32767 is 32754 months.
term=32754

# The worksheet block of the analysis read back: 100000 financed at 6 %
# over $term months from January of year 1, the last payment in June 2730.
{
    printf '\r\n\r\n'
    printf '     Tallyvista 1.1\r\n'
    printf '     ------\r\n'
    printf '     Analysis Title     [ ]    longest\r\n'
    printf '\r\n'
    printf '     First Payment Date [ ]  1-01-   1    Last Payment Date  [ ]  6-01-2730\r\n'
    printf '\r\n'
    printf '     Purchase Price     [ ]  120000.00    Amount Financed    [ ]  100000.00\r\n'
    printf '     Down Payment       [ ]   20000.00    Percentage Down    [ ]      16.67\r\n'
    printf '\r\n'
    printf '     Loan Term (Months) [ ] %7d.00    Loan Term (Years)  [ ]    2729.50\r\n' "$term"
    printf '     Annual Rate (%%)    [ ]       6.00    Monthly Payment    [ ]     500.00\r\n'
    printf '     Balloon (Years)    [ ]       0.00    Balloon Balance              0.00\r\n'
    printf '\r\n'
    printf '     No. Payments Paid  [ ]       0.00    Remaining Balance       100000.00\r\n'
    printf '     Remaining Payment  [ ]       0.00    Remaining Payments           0.00\r\n'
    printf '     Interest Loan Year [ ]       2027    Interest Paid             6000.00\r\n'
} >source

# The same schedule as formulas; the inputs and the annuity payment in column J.
awk -v n="$term" 'BEGIN {
    for (r = 1; r <= n; r++) {
        if (r == 1) { a = "1"; f = "=$J$1*($J$2/100)/12"; h = "\"=MAX($J$1-G1,0)\"" }
        else { a = "=A" (r-1) "+1"; f = "=H" (r-1) "*($J$2/100)/12"; h = "\"=MAX(H" (r-1) "-G" r ",0)\"" }
        j = ""
        if (r == 1) j = "100000"
        if (r == 2) j = "6"
        if (r == 3) j = "=J1*(J2/1200)/(1-(1+J2/1200)^(-J6))"
        if (r == 4) j = "0"
        if (r == 5) j = "13"
        if (r == 6) j = n
        printf "%s,\"=IF(A%d<=$J$4,\"\"X\"\",\"\" \"\")\",\"=MOD($J$5+A%d-2,12)+1\",=INT(($J$5+A%d-2)/12),=$J$3,%s,=E%d-F%d,%s,,%s\n", a, r, r, r, f, r, r, h, j
    }
}' >schedule.csv
ssconvert schedule.csv schedule.gnumeric 2>/dev/null

# The replies typed: read `source`, save as `longest`, exit and confirm.
printf 'rsource\nslongest\ne\ny\n' >replies

# What was read must be what is timed: the saved analysis claims the term,
# and its schedule has one row for each of its months.
"$program" <replies >/dev/null
saved_term=$(awk '/Loan Term \(Months\)/ { sub(/\..*/, "", $6); print $6; exit }' longest)
saved_rows=$("$program" --csv longest | tail -n +2 | wc -l)
if [ "$saved_term" != "$term" ] || [ "$saved_rows" != "$term" ]; then
    echo "the saved analysis has a term of ${saved_term:-nothing} and $saved_rows schedule rows, not $term" >&2
    exit 1
fi

# Prints the median of the given numbers.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

program_us=()
sheet_us=()
for ((i = 0; i < runs; i++)); do
    # Microseconds since the epoch, read without starting a process.
    start=${EPOCHREALTIME/./}
    "$program" <replies >/dev/null
    end=${EPOCHREALTIME/./}
    program_us+=($((end - start)))
    start=${EPOCHREALTIME/./}
    ssconvert --recalc schedule.gnumeric schedule-out.csv 2>/dev/null
    end=${EPOCHREALTIME/./}
    sheet_us+=($((end - start)))
done
sheet_rows=$(wc -l <schedule-out.csv)
if [ "$sheet_rows" != "$term" ]; then
    echo "the spreadsheet wrote $sheet_rows rows, not $term" >&2
    exit 1
fi

program_ms=$(median "${program_us[@]}" | awk '{ printf "%.1f", $1 / 1e3 }')
sheet_ms=$(median "${sheet_us[@]}" | awk '{ printf "%.1f", $1 / 1e3 }')
saved=$(wc -c <longest)
echo "program: read and save of the $term-month analysis ($saved bytes, $saved_rows schedule rows), median of $runs: $program_ms ms"
echo "spreadsheet: ssconvert --recalc of the same $term rows, median of $runs: $sheet_ms ms"
awk -v p="$program_ms" -v s="$sheet_ms" 'BEGIN { printf "ratio: 1 to %.0f\n", s / p }'
