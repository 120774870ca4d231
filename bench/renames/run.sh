#!/bin/sh
# Rename benchmark: the folder benchmark's trees (FILES files a side, default
# 20,000), with 1% of the right side's files renamed (EDITED=1: a third of
# them also edited in a line, so that their pairs get detail sheets),
# compared with -M and without it, runs alternating.
# Prints each one's median wall time and peak RSS over RUNS runs (default 5),
# the pairs found, and the ratio; -M should cost at most 10% more.
#
# usage: [VANTREL_BIN=path] [BENCH_DIR=folder] bench/renames/run.sh [FILES] [RUNS]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
FILES=${1:-20000}
RUNS=${2:-5}
WORK=${BENCH_DIR:-/tmp/vantrel-bench-renames}
BIN=${VANTREL_BIN:-$ROOT/build/vantrel}
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" >/dev/null
EDITED=${EDITED:-0}
TREES="$WORK/$FILES-edited$EDITED"
mkdir -p "$WORK"
if [ ! -f "$TREES/renamed.txt" ]; then
    python3 "$ROOT/bench/folders/generate.py" "$TREES" --files "$FILES"
    python3 "$ROOT/bench/folders/generate.py" "$TREES" --times copied
    # 1% of the right side's files renamed (with EDITED=1 every third one
    # edited too); deterministic: every hundredth file in name order.
    python3 - "$TREES" "$EDITED" <<'PY'
import os, sys
trees, edited = sys.argv[1], sys.argv[2] == "1"
right = os.path.join(trees, "right")
files = sorted(os.path.join(d, f) for d, _, fs in os.walk(right) for f in fs)
renamed = files[::100]
with open(os.path.join(trees, "renamed.txt"), "w") as out:
    for n, path in enumerate(renamed):
        new = path + ".renamed"
        os.rename(path, new)
        if edited and n % 3 == 0:
            with open(new, "rb") as f:
                data = f.read()
            if b"\0" not in data[:512]:
                with open(new, "wb") as f:
                    f.write(data.replace(b"\n", b" // edited\n", 1))
        out.write(new + "\n")
PY
fi

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
run() {
    rm -f "$WORK/report.xlsx"
    TMPDIR="$WORK" /usr/bin/time -f "%e %M" -o "$WORK/time.out" \
        "$BIN" "$@" "$TREES/left" "$TREES/right" -o "$WORK/report.xlsx"
    tail -n 1 "$WORK/time.out"
}
run >/dev/null && run -M >/dev/null  # warm the page cache
: >"$WORK/plain.times"
: >"$WORK/renames.times"
for i in $(seq "$RUNS"); do
    run >>"$WORK/plain.times"
    run -M >>"$WORK/renames.times"
done
pairs=$(unzip -p "$WORK/report.xlsx" xl/sharedStrings.xml xl/worksheets/sheet1.xml 2>/dev/null |
    grep -o '名前変更: ' | wc -l)
p_s=$(cut -d' ' -f1 "$WORK/plain.times" | median)
m_s=$(cut -d' ' -f1 "$WORK/renames.times" | median)
p_kb=$(cut -d' ' -f2 "$WORK/plain.times" | median)
m_kb=$(cut -d' ' -f2 "$WORK/renames.times" | median)
echo "files per side: $FILES, $(wc -l <"$TREES/renamed.txt") renamed, median of $RUNS runs"
printf '%-12s %7s %7s\n' run "wall s" "RSS MB"
printf '%-12s %7s %7s\n' without "$p_s" "$((p_kb / 1024))"
printf '%-12s %7s %7s   %s pairs noted\n' "with -M" "$m_s" "$((m_kb / 1024))" "$pairs"
echo "ratio: $(echo "$m_s $p_s" | awk '{printf "%.2f", $1 / $2}')"
