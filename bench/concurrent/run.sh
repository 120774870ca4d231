#!/bin/sh
# Many reports at once: RUNS folder reports (default 20) started together on
# the folder benchmark's trees of FILES files (default 5,000; made by
# bench/folders/generate.py), ROUNDS times (default 5). Prints each round's
# wall times (sorted), its median and its slowest run as a multiple of the
# median: a run that stalls (a worker waiting on a queue that nobody serves,
# say) stands out as a large multiple. A run over 3x its round's median is
# named, and its stack is taken with gdb while it still runs (timeout: 3x the
# median of the round before, or 600 s).
#
# usage: [VANTREL_BIN=path] [BENCH_DIR=folder] bench/concurrent/run.sh [RUNS] [ROUNDS] [FILES]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${1:-20}
ROUNDS=${2:-5}
FILES=${3:-5000}
WORK=${BENCH_DIR:-/tmp/vantrel-bench-concurrent}
BIN=${VANTREL_BIN:-$ROOT/build/vantrel}
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" >/dev/null
TREES="$WORK/trees-$FILES"
mkdir -p "$WORK"
[ -f "$TREES/differing.txt" ] || python3 "$ROOT/bench/folders/generate.py" "$TREES" --files "$FILES"

limit=600
worst=0
for round in $(seq "$ROUNDS"); do
    rm -rf "$WORK/round"
    mkdir -p "$WORK/round"
    start=$(date +%s.%N)
    for run in $(seq "$RUNS"); do
        (
            TMPDIR="$WORK/round" XDG_STATE_HOME="$WORK/round" \
                "$BIN" "$TREES/left" "$TREES/right" -o "$WORK/round/$run.xlsx" \
                >/dev/null 2>"$WORK/round/$run.err" &
            pid=$!
            echo "$pid" >"$WORK/round/$run.pid"
            wait "$pid" || echo "run $run: status $?" >>"$WORK/round/failed"
            echo "$(date +%s.%N)" >"$WORK/round/$run.end"
        ) &
    done
    # Watch for a run past the limit: take its stack while it still runs.
    while [ "$(ls "$WORK/round" | grep -c '\.end$')" -lt "$RUNS" ]; do
        sleep 1
        now=$(date +%s.%N)
        if [ "$(echo "$now $start $limit" | awk '{print ($1 - $2 > $3)}')" = 1 ]; then
            for run in $(seq "$RUNS"); do
                [ -f "$WORK/round/$run.end" ] && continue
                pid=$(cat "$WORK/round/$run.pid")
                echo "round $round, run $run (pid $pid) still running after ${limit} s:"
                gdb -p "$pid" -batch -ex "thread apply all bt" 2>/dev/null | grep -E '^(Thread|#)' | head -60
            done
            limit=100000
        fi
    done
    wait
    times=$(for run in $(seq "$RUNS"); do
        echo "$(cat "$WORK/round/$run.end") $start" | awk '{printf "%.2f\n", $1 - $2}'
    done | sort -n)
    median=$(echo "$times" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    slowest=$(echo "$times" | tail -1)
    multiple=$(echo "$slowest $median" | awk '{printf "%.2f", $1 / $2}')
    echo "round $round: median ${median} s, slowest ${slowest} s (${multiple}x the median): $(echo $times)"
    [ -f "$WORK/round/failed" ] && cat "$WORK/round/failed"
    worst=$(echo "$worst $multiple" | awk '{print ($2 > $1) ? $2 : $1}')
    limit=$(echo "$median" | awk '{printf "%d", 3 * $1 + 1}')
done
echo "slowest run of any round: ${worst}x its round's median"
