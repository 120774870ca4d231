#!/bin/sh
# The report with --moves against the same report without it, side by side:
# the runs alternate, RUNS of each (default 5), and the medians and their
# ratio are printed. On the end-to-end benchmark's pair (bench/report: LINES
# lines, default 1,000,000, about 1% edits) and on the hard case of
# bench/moves/generate.py (MOVED_LINES lines, default 200,000: half the file
# moved in chunks, made mostly of lines that repeat everywhere). LINES 0
# leaves the first out.
#
# usage: [VANTREL_BIN=path] [BENCH_DIR=folder] bench/moves/run.sh [RUNS] [LINES] [MOVED_LINES]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${1:-5}
LINES=${2:-1000000}
MOVED_LINES=${3:-200000}
WORK=${BENCH_DIR:-/tmp/vantrel-bench-moves}
BIN=${VANTREL_BIN:-$ROOT/build/vantrel}
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" >/dev/null
REPORT_INPUTS=/tmp/vantrel-bench-report/$LINES
[ "$LINES" = 0 ] || [ -f "$REPORT_INPUTS/left.txt" ] || python3 "$ROOT/bench/report/generate.py" "$LINES" "$REPORT_INPUTS"
[ -f "$WORK/$MOVED_LINES/left.txt" ] ||
    python3 "$ROOT/bench/moves/generate.py" "$MOVED_LINES" "$WORK/$MOVED_LINES"
mkdir -p "$WORK"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# side_by_side NAME FOLDER: RUNS pairs of reports of FOLDER's files, without
# and with --moves in turn; the medians of the wall times, and the ratio.
side_by_side() {
    title=$1
    folder=$2
    : >"$WORK/plain.times"
    : >"$WORK/moves.times"
    for run in $(seq "$RUNS"); do
        for kind in plain moves; do
            set -- "$folder/left.txt" "$folder/right.txt" -o "$WORK/$kind.xlsx"
            [ "$kind" = moves ] && set -- --moves "$@"
            rm -f "$WORK/$kind.xlsx"
            TMPDIR="$WORK" /usr/bin/time -f "%e %M" -o "$WORK/time.out" "$BIN" "$@"
            cat "$WORK/time.out" >>"$WORK/$kind.times"
        done
    done
    plain_s=$(cut -d' ' -f1 "$WORK/plain.times" | median)
    moves_s=$(cut -d' ' -f1 "$WORK/moves.times" | median)
    plain_mb=$(($(cut -d' ' -f2 "$WORK/plain.times" | median) / 1024))
    moves_mb=$(($(cut -d' ' -f2 "$WORK/moves.times" | median) / 1024))
    blocks=$(/usr/bin/python3 -c "import openpyxl,sys; print(openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[1]['N1'].value or 'no moved block')" "$WORK/moves.xlsx" 2>/dev/null || echo "?")
    echo "== $title"
    echo "without --moves:       ${plain_s} s, ${plain_mb} MB peak (median of $RUNS)"
    echo "with --moves:          ${moves_s} s, ${moves_mb} MB peak (median of $RUNS); $blocks"
    echo "ratio with / without:  $(echo "$moves_s $plain_s" | awk '{printf "%.2f", $1 / $2}')"
}

[ "$LINES" = 0 ] || side_by_side "bench/report: $LINES lines, 1% edits" "$REPORT_INPUTS"
side_by_side "bench/moves: $MOVED_LINES lines, half moved in chunks of repeated lines" \
    "$WORK/$MOVED_LINES"
