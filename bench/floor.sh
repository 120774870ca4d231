# Sourced by the benchmarks that measure a report against its floor, gzip -6
# of the workbook's own sheet XML, in the same run. Needs BIN and WORK.

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Makes the report of the program's words "$@" (-o is added) RUNS times and
# compresses its sheet XML after each; then prints the sheet XML's size, the
# report's median wall time and peak RSS, the floor's median and the ratio.
measure_against_floor() {
    runs=$1
    shift
    : >"$WORK/report.times"
    : >"$WORK/gzip.times"
    for run in $(seq "$runs"); do
        rm -f "$WORK/report.xlsx"
        TMPDIR="$WORK" /usr/bin/time -f "%e %M" -o "$WORK/time.out" \
            "$BIN" "$@" -o "$WORK/report.xlsx"
        cat "$WORK/time.out" >>"$WORK/report.times"
        rm -rf "$WORK/xml" && mkdir "$WORK/xml"
        (cd "$WORK/xml" && unzip -q "$WORK/report.xlsx" 'xl/worksheets/*')
        cat "$WORK"/xml/xl/worksheets/*.xml >"$WORK/sheets.xml"
        /usr/bin/time -f "%e" -o "$WORK/time.out" gzip -6 -c "$WORK/sheets.xml" >/dev/null
        cat "$WORK/time.out" >>"$WORK/gzip.times"
    done
    report_s=$(cut -d' ' -f1 "$WORK/report.times" | median)
    rss_kb=$(cut -d' ' -f2 "$WORK/report.times" | median)
    gzip_s=$(median <"$WORK/gzip.times")
    sheets=$(unzip -l "$WORK/report.xlsx" | grep -c 'xl/worksheets/sheet')
    echo "sheet XML:             $(du -m "$WORK/sheets.xml" | cut -f1) MB in $sheets sheets"
    echo "report wall time:      ${report_s} s (median of $runs)"
    echo "report peak RSS:       $((rss_kb / 1024)) MB"
    echo "gzip -6 of sheet XML:  ${gzip_s} s (median of $runs)"
    echo "ratio report / floor:  $(echo "$report_s $gzip_s" | awk '{printf "%.2f", $1 / $2}')"
}
