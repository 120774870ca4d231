#!/bin/sh
# Installs what vantrel needs, builds it, and compares two paths into a review
# workbook: the given ones (LEFT RIGHT [-o REPORT]), or the bundled samples.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" >/dev/null

if [ $# -gt 0 ]; then
    exec "$ROOT/build/vantrel" "$@"
fi

OUT="$ROOT/build/example-reports"
mkdir -p "$OUT"
compare() {
    report="$OUT/$3"
    "$ROOT/build/vantrel" "$ROOT/examples/$1" "$ROOT/examples/$2" -o "$report"
    if [ -f "$report" ]; then
        echo "Compared examples/$1 with examples/$2: report written to $report"
    else
        echo "Compared examples/$1 with examples/$2: no report was saved (see the log in ${XDG_STATE_HOME:-$HOME/.local/state}/quellan/vantrel/vantrel.log)"
    fi
}
compare settings_old.txt settings_new.txt settings.xlsx
compare minutes_cp932.txt minutes_eucjp.txt minutes.xlsx
compare user_guide.txt user_guide_edited.txt user_guide.xlsx
