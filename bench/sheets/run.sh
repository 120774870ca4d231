#!/bin/sh
# Many detail sheets: two trees of FILES differing text files (default 10,000,
# LibreOffice's sheet limit), each pair one changed line, in two layouts: in
# 100 folders, and all in one folder. Prints, for each layout, the wall time
# and peak RSS of the report for FILES and for FILES/10 files (median of RUNS
# runs, default 3), and the cost of one more sheet worked out from the two. The library keeps one temporary file open per sheet, so the
# run needs an open-file limit above FILES (the program raises its soft limit
# to the hard one).
#
# usage: [VANTREL_BIN=path] [BENCH_DIR=folder] bench/sheets/run.sh [FILES] [RUNS]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
FILES=${1:-10000}
RUNS=${2:-3}
WORK=${BENCH_DIR:-/tmp/vantrel-bench-sheets}
BIN=${VANTREL_BIN:-$ROOT/build/vantrel}
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" >/dev/null

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

generate() {  # generate LAYOUT COUNT: trees under $WORK/LAYOUT-COUNT, made once
    [ -f "$WORK/$1-$2/done" ] && return
    rm -rf "$WORK/$1-$2"
    python3 - "$WORK/$1-$2" "$2" "$1" <<'PY'
import os, sys
out, count, layout = sys.argv[1], int(sys.argv[2]), sys.argv[3]
for n in range(count):
    for side, word in (("left", "before"), ("right", "after")):
        folder = os.path.join(out, side, "d%02d" % (n % 100) if layout == "nested" else "")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "f%05d.txt" % n), "w") as f:
            f.write("".join("line %d of file %d\n" % (k, n) for k in range(20)))
            f.write("%s %d\n" % (word, n))
open(os.path.join(out, "done"), "w").close()
PY
}

measure() {  # measure LAYOUT COUNT: prints "seconds kib"
    : >"$WORK/times"
    for run in $(seq "$RUNS"); do
        rm -f "$WORK/report.xlsx"
        TMPDIR="$WORK" /usr/bin/time -f "%e %M" -o "$WORK/time.out" \
            "$BIN" "$WORK/$1-$2/left" "$WORK/$1-$2/right" -o "$WORK/report.xlsx"
        cat "$WORK/time.out" >>"$WORK/times"
    done
    sheets=$(unzip -l "$WORK/report.xlsx" | grep -c 'xl/worksheets/sheet')
    [ "$sheets" -eq $(($2 + 1)) ] || { echo "expected $(($2 + 1)) sheets, got $sheets" >&2; exit 1; }
    echo "$(cut -d' ' -f1 "$WORK/times" | median) $(cut -d' ' -f2 "$WORK/times" | median)"
}

SMALL=$((FILES / 10))
mkdir -p "$WORK"
for layout in nested flat; do
    generate "$layout" "$SMALL"
    generate "$layout" "$FILES"
    set -- $(measure "$layout" "$SMALL")
    small_s=$1 small_kb=$2
    set -- $(measure "$layout" "$FILES")
    big_s=$1 big_kb=$2
    if [ "$layout" = nested ]; then echo "in 100 folders:"; else echo "in one folder:"; fi
    echo "  differing files:  $SMALL and $FILES (median of $RUNS runs)"
    echo "  wall time:        ${small_s} s and ${big_s} s"
    echo "  peak RSS:         $((small_kb / 1024)) MB and $((big_kb / 1024)) MB"
    echo "  per sheet:        $(( (big_kb - small_kb) / (FILES - SMALL) )) KB of memory," \
        "$(echo "$big_s $small_s $FILES $SMALL" | awk '{printf "%.2f", ($1 - $2) * 1000 / ($3 - $4)}') ms"
done
