#!/bin/sh
# Builds the line-matcher benchmark in build-bench/, writes its inputs there and
# prints, per input pair: difflib's time (python3, capped by BENCH_TIMEOUT seconds,
# default 120), GNU diff's, ours (median of BENCH_RUNS runs, default 5), the
# ratios, the memory our matcher added, and whether our opcodes equal difflib's.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/build-bench"
timeout_s=${BENCH_TIMEOUT:-120}
runs=${BENCH_RUNS:-5}

cmake -S "$root/bench/matcher" -B "$build" >/dev/null
cmake --build "$build" -j2 >/dev/null
inputs="$build/inputs"
out="$build/opcodes"
mkdir -p "$inputs" "$out"
cases=$("$build/generate_inputs" "$inputs")

python=$(command -v python3 || true)
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
have_diff=$(command -v diff || true)

now() { date +%s.%N; }

printf '%-20s %8s %10s %10s %10s %9s %9s %8s %6s\n' \
    case lines python_s diff_s ours_s x_python x_diff ours_MB equal
for name in $cases; do
    left="$inputs/$name.left" right="$inputs/$name.right"
    lines=$(wc -l <"$left")
    set -- $("$build/bench_matcher" "$left" "$right" "$out/$name.ours" "$runs")
    ours=$1 megabytes=$2
    py=- equal=-
    if [ -n "$python" ]; then
        if py=$(timeout "$timeout_s" "$python" "$root/bench/matcher/reference.py" \
                "$left" "$right" "$out/$name.python"); then
            equal=no
            cmp -s "$out/$name.python" "$out/$name.ours" && equal=yes
        elif [ $? -eq 124 ]; then
            py=timeout
        else
            py=error
        fi
    fi
    gnu=-
    if [ -n "$have_diff" ]; then
        start=$(now)
        diff "$left" "$right" >/dev/null || true
        gnu=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.6f", b - a }')
    fi
    awk -v n="$name" -v l="$lines" -v p="$py" -v g="$gnu" -v o="$ours" -v m="$megabytes" \
        -v e="$equal" 'function ratio(x) { return x ~ /^[0-9.]+$/ ? sprintf("%.0f", x / o) : "-" }
        BEGIN { printf "%-20s %8d %10s %10s %10.4f %9s %9s %8.1f %6s\n",
                n, l, p, g, o, ratio(p), ratio(g), m, e }'
done
