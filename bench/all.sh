#!/bin/sh
# Every end-to-end case against its floor, in one run: bench/report (1,000,000
# lines, 1% edits) and bench/trees (Tcl 8.6 against Tk 8.6) against gzip -6 of
# their own sheet XML, bench/folders (20,000 files per side) against diff -rq.
# Each prints its medians and ratios; RUNS runs of each (default 3).
# For the figures on one core, run it under taskset: taskset -c 0 bench/all.sh
#
# usage: [VANTREL_BIN=path] bench/all.sh [RUNS]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-3}
echo "== bench/report: 1,000,000 lines, 1% edits"
"$ROOT/bench/report/run.sh" 1000000 "$RUNS"
echo "== bench/trees: Tcl 8.6 against Tk 8.6"
"$ROOT/bench/trees/run.sh" "$RUNS"
echo "== bench/folders: 20,000 files per side, 1% differing"
"$ROOT/bench/folders/run.sh" 20000 "$RUNS"
