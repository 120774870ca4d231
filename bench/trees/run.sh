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
# entries that scripts/install-deps.sh adds are needed).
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

. "$ROOT/bench/floor.sh"
echo "trees:                 $(basename "$LEFT") against $(basename "$RIGHT")"
measure_against_floor "$RUNS" "$LEFT" "$RIGHT"
