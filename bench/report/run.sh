#!/bin/sh
# End-to-end benchmark: two files of LINES lines (default 1,000,000) with about
# 1% edits, compared into a workbook. Prints the wall time and peak RSS of the
# report (median of RUNS runs, default 3) and the time gzip -6 takes for the
# workbook's own sheet XML, the floor for writing it, measured in the same run.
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

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: >"$WORK/report.times"
: >"$WORK/gzip.times"
for run in $(seq "$RUNS"); do
    rm -f "$WORK/report.xlsx"
    TMPDIR="$WORK" /usr/bin/time -f "%e %M" -o "$WORK/time.out" \
        "$BIN" "$WORK/$LINES/left.txt" "$WORK/$LINES/right.txt" -o "$WORK/report.xlsx"
    cat "$WORK/time.out" >>"$WORK/report.times"
    rm -rf "$WORK/xml" && mkdir "$WORK/xml"
    (cd "$WORK/xml" && unzip -q "$WORK/report.xlsx" 'xl/worksheets/*')
    cat "$WORK"/xml/xl/worksheets/*.xml >"$WORK/sheets.xml"
    /usr/bin/time -f "%e" -o "$WORK/time.out" gzip -6 -c "$WORK/sheets.xml" >/dev/null
    cat "$WORK/time.out" >>"$WORK/gzip.times"
done
report_s=$(cut -d' ' -f1 "$WORK/report.times" | median)
rss_kb=$(cut -d' ' -f2 "$WORK/report.times" | median)
gzip_s=$(median <"$WORK/gzip.times")
xml_mb=$(du -m "$WORK/sheets.xml" | cut -f1)
echo "lines per file:        $LINES"
echo "sheet XML:             ${xml_mb} MB"
echo "report wall time:      ${report_s} s (median of $RUNS)"
echo "report peak RSS:       $((rss_kb / 1024)) MB"
echo "gzip -6 of sheet XML:  ${gzip_s} s (median of $RUNS)"
echo "ratio report / floor:  $(echo "$report_s $gzip_s" | awk '{printf "%.2f", $1 / $2}')"
