#!/bin/sh
# Seeds for build-fuzz/workbook_reader_fuzzer: reports of examples/ made by
# the built program (BIN, default build/vantrel), a carried review among
# them, each as its zip and as its parts (name and content, each ended by a
# NUL), into build-fuzz/seeds-workbook/.
set -eu
cd "$(dirname "$0")/.."
BIN=${BIN:-build/vantrel}
out=build-fuzz/seeds-workbook
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export XDG_STATE_HOME="$work/state"
"$BIN" examples/settings_old.txt examples/settings_new.txt -o "$work/settings.xlsx" >/dev/null
"$BIN" examples/user_guide.txt examples/user_guide_edited.txt -o "$work/guide.xlsx" >/dev/null
"$BIN" examples/minutes_cp932.txt examples/minutes_eucjp.txt -o "$work/minutes.xlsx" >/dev/null
"$BIN" examples/settings_old.txt examples/settings_new.txt --carry "$work/settings.xlsx" \
    -o "$work/carried.xlsx" >/dev/null
for report in "$work"/*.xlsx; do
    name=$(basename "$report" .xlsx)
    cp "$report" "$out/$name.zip"
    python3 - "$report" "$out/$name.parts" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z, open(sys.argv[2], "wb") as out:
    for info in z.infolist():
        out.write(info.filename.encode() + b"\0" + z.read(info) + b"\0")
PY
done
ls -l "$out"
