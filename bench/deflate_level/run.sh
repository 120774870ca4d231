#!/bin/sh
# How each libdeflate level deflates a report's sheet XML, against zlib's
# default level (the workbook library's): the sheets of each REPORT.xlsx
# given, one after the other, in pieces of 256 KiB as the rows deflater cuts
# them. Prints time (median of RUNS, default 3) and size for each level.
# Needs libdeflate-dev and zlib1g-dev (scripts/install-deps.sh installs them).
#
# usage: bench/deflate_level/run.sh [RUNS] REPORT.xlsx...
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
RUNS=3
case ${1:-} in [0-9]*) RUNS=$1; shift ;; esac
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cc -O2 -o "$WORK/levels" "$HERE/levels.c" -ldeflate -lz
for report in "$@"; do
    echo "== $report"
    rm -rf "$WORK/xml" && mkdir "$WORK/xml"
    (cd "$WORK/xml" && unzip -q "$report" 'xl/worksheets/*.xml')
    cat "$WORK"/xml/xl/worksheets/*.xml >"$WORK/sheets.xml"
    "$WORK/levels" "$WORK/sheets.xml" "$RUNS"
done
