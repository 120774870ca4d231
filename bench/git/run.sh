#!/bin/sh
# The report of two revisions read from a repository (--git, with its
# defaults: files on one side only shown, renames paired) against the report
# of two checkouts of the same commits with -N -M, side by side: the runs
# alternate, RUNS of each (default 5), and the medians of the wall times,
# the peak memory and their ratio are printed. Then the two reports are
# compared entry by entry (bench/git/same_entries.py: the rows, detail sheets
# and record of every entry that is no link nor submodule). By default on
# this project's own history, from its first commit to HEAD (a full clone is
# needed: CI's may be shallow).
#
# usage: [VANTREL_BIN=path] [BENCH_DIR=folder] bench/git/run.sh [RUNS] [REPO] [REV1] [REV2]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${1:-5}
REPO=$(cd "${2:-$ROOT}" && git rev-parse --show-toplevel)
REV1=${3:-$(git -C "$REPO" rev-list --max-parents=0 HEAD | tail -1)}
REV2=${4:-HEAD}
WORK=${BENCH_DIR:-/tmp/vantrel-bench-git}
BIN=${VANTREL_BIN:-$ROOT/build/vantrel}
[ -x "$BIN" ] || "$ROOT/scripts/build.sh" >/dev/null
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)

# The two checkouts, made once per pair of commits.
ID1=$(git -C "$REPO" rev-parse "$REV1^{commit}")
ID2=$(git -C "$REPO" rev-parse "$REV2^{commit}")
for pair in "left $ID1" "right $ID2"; do
    set -- $pair
    if [ "$(git -C "$WORK/$1" rev-parse HEAD 2>/dev/null)" != "$2" ]; then
        git -C "$REPO" worktree remove --force "$WORK/$1" 2>/dev/null || rm -rf "${WORK:?}/$1"
        git -C "$REPO" worktree prune
        git -C "$REPO" worktree add -q --detach "$WORK/$1" "$2"
    fi
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
: >"$WORK/git.times"
: >"$WORK/checkouts.times"
for run in $(seq "$RUNS"); do
    for kind in checkouts git; do
        rm -f "$WORK/$kind.xlsx"
        if [ "$kind" = git ]; then
            set -- -C "$REPO" --git "$ID1" "$ID2" -o "$WORK/git.xlsx"
        else
            set -- -N -M "$WORK/left" "$WORK/right" -o "$WORK/checkouts.xlsx"
        fi
        TMPDIR="$WORK" /usr/bin/time -f "%e %M" -o "$WORK/time.out" "$BIN" "$@"
        cat "$WORK/time.out" >>"$WORK/$kind.times"
    done
done
for kind in checkouts git; do
    eval "${kind}_s=$(cut -d' ' -f1 "$WORK/$kind.times" | median)"
    eval "${kind}_kb=$(cut -d' ' -f2 "$WORK/$kind.times" | median)"
done
echo "$(git -C "$REPO" rev-parse --short "$ID1")..$(git -C "$REPO" rev-parse --short "$ID2"), $RUNS runs each, medians:"
echo "  two checkouts: ${checkouts_s} s, $((checkouts_kb / 1024)) MB"
echo "  --git:         ${git_s} s, $((git_kb / 1024)) MB"
echo "  ratio (--git / checkouts): $(echo "$git_s $checkouts_s" | awk '{printf "%.2f", $1 / $2}')"
/usr/bin/python3 "$ROOT/bench/git/same_entries.py" "$WORK/git.xlsx" "$WORK/checkouts.xlsx" \
    "$WORK/left" "$WORK/right"
