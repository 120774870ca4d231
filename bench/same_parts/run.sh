#!/bin/sh
# Makes the same reports with two builds of vantrel and compares them part by
# part (bench/same_parts/compare.py: every entry of the zip, byte for byte,
# the run's time masked): the sample pairs with and without options, a carried
# review, and the benchmarks' inputs where they exist (bench/report,
# bench/folders, bench/trees; run those once to make them). For a change
# that must leave every report as it was, such as how the file is written.
#
# usage: bench/same_parts/run.sh OLD_BIN [NEW_BIN]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OLD=$1
NEW=${2:-$ROOT/build/vantrel}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
EX="$ROOT/examples"
failed=0
case_no=0

# compare NAME ARGS...: both builds, the same words, reports of the same name
# in folders of their own (the report's path shows in no part).
compare() {
    name=$1
    shift
    case_no=$((case_no + 1))
    mkdir -p "$WORK/old" "$WORK/new"
    "$OLD" "$@" -o "$WORK/old/$case_no.xlsx" >/dev/null 2>&1 || true
    "$NEW" "$@" -o "$WORK/new/$case_no.xlsx" >/dev/null 2>&1 || true
    if [ ! -f "$WORK/old/$case_no.xlsx" ] || [ ! -f "$WORK/new/$case_no.xlsx" ]; then
        echo "FAILED  $name: a report is missing"
        failed=1
    elif python3 "$ROOT/bench/same_parts/compare.py" "$WORK/old/$case_no.xlsx" \
        "$WORK/new/$case_no.xlsx" >"$WORK/diff"; then
        echo "same    $name"
    else
        echo "FAILED  $name"
        cat "$WORK/diff"
        failed=1
    fi
}

compare "settings" "$EX/settings_old.txt" "$EX/settings_new.txt"
compare "settings -w -B -i" -w -B -i "$EX/settings_old.txt" "$EX/settings_new.txt"
compare "minutes (CP932 against EUC-JP)" "$EX/minutes_cp932.txt" "$EX/minutes_eucjp.txt"
compare "user guide" "$EX/user_guide.txt" "$EX/user_guide_edited.txt"
compare "examples folder against itself" "$EX" "$EX"
compare "source folders with -x" -x '*.png' "$ROOT/xlsx" "$ROOT/report"
# A carried review: the earlier report made by the old build for both.
"$OLD" "$EX/user_guide.txt" "$EX/user_guide_edited.txt" -o "$WORK/earlier.xlsx" >/dev/null 2>&1
compare "user guide, marks carried" --carry "$WORK/earlier.xlsx" "$EX/user_guide.txt" \
    "$EX/user_guide_edited.txt"
for lines in /tmp/vantrel-bench-report/*/; do
    [ -f "$lines/left.txt" ] && compare "bench/report $(basename "$lines") lines" \
        "$lines/left.txt" "$lines/right.txt"
done
for files in /tmp/vantrel-bench-folders/*/; do
    [ -d "$files/left" ] && compare "bench/folders $(basename "$files") files" \
        "$files/left" "$files/right"
done
TREES=/tmp/vantrel-bench-trees/src
if [ -d "$TREES" ]; then
    compare "bench/trees (Tcl against Tk)" "$(echo "$TREES"/tcl8.6-*/)" "$(echo "$TREES"/tk8.6-*/)"
fi
exit $failed
