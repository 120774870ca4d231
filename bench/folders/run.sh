#!/bin/sh
# Folder benchmark: two trees of FILES files (default 20,000) in 1,000 folders,
# 1% of the files differing (half text, half binary) and a few one-sided
# entries, compared into a workbook and, in the same run, by diff -rq. Prints
# the median wall time and peak RSS of RUNS runs (default 3) of each and their
# ratio (CPU seconds, user and system, are shown too: on a busy machine they
# vary less than wall times), twice: with identical files' modification times
# copied and with every right-side time moved. Either way every pair of equal
# size is read, as diff -rq reads it: equal times prove nothing about the
# bytes. The page cache is warm: each tool runs once untimed first.
#
# usage: [VANTREL_BIN=path] [BENCH_DIR=folder] bench/folders/run.sh [FILES] [RUNS]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
FILES=${1:-20000}
RUNS=${2:-3}
WORK=${BENCH_DIR:-/tmp/vantrel-bench-folders}
BIN=${VANTREL_BIN:-$ROOT/build/vantrel}
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" >/dev/null
TREES="$WORK/$FILES"
mkdir -p "$WORK"
[ -f "$TREES/differing.txt" ] || python3 "$ROOT/bench/folders/generate.py" "$TREES" --files "$FILES"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { echo "$1 $2" | awk '{printf "%.2f", $1 / $2}'; }

report() {
    rm -f "$WORK/report.xlsx"
    TMPDIR="$WORK" "$@" "$BIN" "$TREES/left" "$TREES/right" -o "$WORK/report.xlsx"
}
# diff exits 1 when the trees differ; /usr/bin/time then adds a line first.
rdiff() { "$@" diff -rq "$TREES/left" "$TREES/right" >"$WORK/diff.out" || [ $? -eq 1 ]; }

measure() {
    python3 "$ROOT/bench/folders/generate.py" "$TREES" --times "$1"
    report && rdiff
    : >"$WORK/report.times"
    : >"$WORK/diff.times"
    for run in $(seq "$RUNS"); do
        report /usr/bin/time -f "%e %M %U %S" -o "$WORK/time.out"
        tail -n 1 "$WORK/time.out" >>"$WORK/report.times"
        rdiff /usr/bin/time -f "%e %M %U %S" -o "$WORK/time.out"
        tail -n 1 "$WORK/time.out" >>"$WORK/diff.times"
    done
    r_s=$(cut -d' ' -f1 "$WORK/report.times" | median)
    r_kb=$(cut -d' ' -f2 "$WORK/report.times" | median)
    d_s=$(cut -d' ' -f1 "$WORK/diff.times" | median)
    d_kb=$(cut -d' ' -f2 "$WORK/diff.times" | median)
    r_cpu=$(awk '{print $3 + $4}' "$WORK/report.times" | median)
    d_cpu=$(awk '{print $3 + $4}' "$WORK/diff.times" | median)
    sheets=$(unzip -l "$WORK/report.xlsx" | grep -c 'xl/worksheets/sheet')
    printf '%-7s %-8s %7s %7s %7s %6s %6s   %s\n' "$1" vantrel "$r_s" "$(ratio "$r_s" "$d_s")" \
        "$r_cpu" "$(ratio "$r_cpu" "$d_cpu")" "$((r_kb / 1024))" "$((sheets - 1)) detail sheets"
    printf '%-7s %-8s %7s %7s %7s %6s %6s   %s\n' "$1" "diff -rq" "$d_s" "" "$d_cpu" "" \
        "$((d_kb / 1024))" "$(wc -l <"$WORK/diff.out") lines of output"
}

echo "files per side: $FILES, median of $RUNS runs"
printf '%-7s %-8s %7s %7s %7s %6s %6s\n' times tool "wall s" ratio "cpu s" ratio "RSS MB"
measure copied
measure differ
