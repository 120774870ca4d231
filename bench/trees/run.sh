#!/bin/sh
# Real-tree benchmark: the source trees of Tcl 8.6 and Tk 8.6 from Debian's
# source packages (fetched once with apt-get source into the bench folder, so
# nothing large enters the repository), compared into a workbook. Prints the
# median wall time and peak RSS of RUNS runs (default 3) and, measured in the
# same run, the floor: gzip -6 of the workbook's own sheet XML.
#
# usage: [VANTREL_BIN=path] [BENCH_DIR=folder] bench/trees/run.sh [RUNS]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${1:-3}
WORK=${BENCH_DIR:-/tmp/vantrel-bench-trees}
BIN=${VANTREL_BIN:-$ROOT/build/vantrel}
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" >/dev/null
mkdir -p "$WORK/src"

# One unpacked tree per package, as apt-get source leaves it (the deb-src
# entries that scripts/build-windows-deps.sh adds are needed).
tree() {
    found=$(find "$WORK/src" -maxdepth 1 -type d -name "$1-*" | sort | head -n 1)
    if [ -z "$found" ]; then
        (cd "$WORK/src" && apt-get source -qq "$1" >/dev/null 2>&1) || {
            echo "apt-get source $1 failed (it needs deb-src entries)" >&2
            exit 1
        }
        found=$(find "$WORK/src" -maxdepth 1 -type d -name "$1-*" | sort | head -n 1)
    fi
    echo "$found"
}
LEFT=$(tree tcl8.6)
RIGHT=$(tree tk8.6)

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: >"$WORK/report.times"
: >"$WORK/gzip.times"
for run in $(seq "$RUNS"); do
    rm -f "$WORK/report.xlsx"
    TMPDIR="$WORK" /usr/bin/time -f "%e %M" -o "$WORK/time.out" \
        "$BIN" "$LEFT" "$RIGHT" -o "$WORK/report.xlsx"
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
sheets=$(unzip -l "$WORK/report.xlsx" | grep -c 'xl/worksheets/sheet')
echo "trees:                 $(basename "$LEFT") against $(basename "$RIGHT")"
echo "sheets:                $sheets, ${xml_mb} MB of sheet XML"
echo "report wall time:      ${report_s} s (median of $RUNS)"
echo "report peak RSS:       $((rss_kb / 1024)) MB"
echo "gzip -6 of sheet XML:  ${gzip_s} s (median of $RUNS)"
echo "ratio report / floor:  $(echo "$report_s $gzip_s" | awk '{printf "%.2f", $1 / $2}')"
