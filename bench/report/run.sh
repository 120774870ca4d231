#!/bin/sh
# End-to-end benchmark: two files of LINES lines (default 1,000,000) with about
# 1% edits, compared into a workbook. Prints the wall time and peak RSS of the
# report (median of RUNS runs, default 3) and the time gzip -6 takes for the
# workbook's own sheet XML, the floor for writing it, measured in the same run;
# then the same pair with and without one -I pattern, runs alternated.
#
# usage: [VANTREL_BIN=path] [BENCH_DIR=folder] bench/report/run.sh [LINES] [RUNS]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
LINES=${1:-1000000}
RUNS=${2:-3}
WORK=${BENCH_DIR:-/tmp/vantrel-bench-report}
BIN=${VANTREL_BIN:-$ROOT/build/vantrel}
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" >/dev/null
mkdir -p "$WORK"
[ -f "$WORK/$LINES/left.txt" ] || python3 "$ROOT/bench/report/generate.py" "$LINES" "$WORK/$LINES"

. "$ROOT/bench/floor.sh"
echo "lines per file:        $LINES"
measure_against_floor "$RUNS" "$WORK/$LINES/left.txt" "$WORK/$LINES/right.txt"

# The cost of -I: the same pair with one pattern that matches few lines (as a
# generated file's header would), runs alternated with plain ones; medians of
# each and their ratio.
: >"$WORK/plain.times"
: >"$WORK/ignored.times"
for run in $(seq "$RUNS"); do
    for kind in plain ignored; do
        set -- "$WORK/$LINES/left.txt" "$WORK/$LINES/right.txt"
        [ "$kind" = ignored ] && set -- -I '^# Generated ' "$@"
        rm -f "$WORK/report.xlsx"
        TMPDIR="$WORK" /usr/bin/time -f "%e" -o "$WORK/time.out" \
            "$BIN" "$@" -o "$WORK/report.xlsx"
        cat "$WORK/time.out" >>"$WORK/$kind.times"
    done
done
plain_s=$(median <"$WORK/plain.times")
ignored_s=$(median <"$WORK/ignored.times")
echo "without -I:            ${plain_s} s (median of $RUNS)"
echo "with one -I pattern:   ${ignored_s} s (median of $RUNS, -I '^# Generated ')"
echo "ratio -I / without:    $(echo "$ignored_s $plain_s" | awk '{printf "%.2f", $1 / $2}')"
