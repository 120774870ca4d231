#!/bin/sh
# How long a spreadsheet program takes to open a report of many detail sheets:
# LibreOffice headless recomputes and saves reports of COUNTS differing files
# (default 100, 300 and 1100), each pair one changed line in a file of 21
# lines. Prints wall time and peak RSS of the conversion for each count, for
# the program under test and, when BASELINE_BIN names another build, for that
# one too, side by side (conversions that pass LIMIT seconds, default 300,
# are stopped and shown as such).
#
# usage: [VANTREL_BIN=path] [BASELINE_BIN=path] [LIMIT=seconds] [BENCH_DIR=folder]
#        bench/spreadsheet/run.sh [COUNTS...]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=${BENCH_DIR:-/tmp/vantrel-bench-spreadsheet}
BIN=${VANTREL_BIN:-$ROOT/build/vantrel}
LIMIT=${LIMIT:-300}
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" >/dev/null
command -v soffice >/dev/null || { echo "needs LibreOffice (soffice)" >&2; exit 1; }
[ $# -gt 0 ] || set -- 100 300 1100

generate() {  # generate COUNT: trees under $WORK/COUNT, made once
    [ -f "$WORK/$1/done" ] && return
    rm -rf "$WORK/$1"
    python3 - "$WORK/$1" "$1" <<'PY'
import os, sys
out, count = sys.argv[1], int(sys.argv[2])
for n in range(count):
    for side, word in (("left", "before"), ("right", "after")):
        folder = os.path.join(out, side)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "f%05d.txt" % n), "w") as f:
            f.write("".join("line %d of file %d\n" % (k, n) for k in range(20)))
            f.write("%s %d\n" % (word, n))
open(os.path.join(out, "done"), "w").close()
PY
}

convert() {  # convert BINARY COUNT: prints "seconds MB" or "over LIMIT s"
    report="$WORK/report-$2.xlsx"
    rm -rf "$report" "$WORK/out" "$WORK/profile"
    TMPDIR="$WORK" "$1" "$WORK/$2/left" "$WORK/$2/right" -o "$report"
    if TMPDIR="$WORK" timeout "$LIMIT" /usr/bin/time -f "%e %M" -o "$WORK/time.out" \
        soffice -env:UserInstallation="file://$WORK/profile" --headless --calc \
        --convert-to xlsx --outdir "$WORK/out" "$report" >/dev/null 2>&1; then
        awk '{printf "%s s, %d MB", $1, $2 / 1024}' "$WORK/time.out"
    else
        pkill -f "UserInstallation=file://$WORK/profile" 2>/dev/null || true
        printf "over %s s" "$LIMIT"
    fi
}

mkdir -p "$WORK"
for count in "$@"; do
    generate "$count"
    line="$count sheets: $(convert "$BIN" "$count")"
    if [ -n "${BASELINE_BIN:-}" ]; then
        line="$line   (baseline: $(convert "$BASELINE_BIN" "$count"))"
    fi
    echo "$line"
done
