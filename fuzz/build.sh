#!/bin/sh
# Builds the libFuzzer targets (fuzz/*_fuzzer.cpp) with clang into build-fuzz/.
# Run one with e.g.: build-fuzz/decode_fuzzer -max_total_time=600 fuzz/corpus-decode
set -eu
cd "$(dirname "$0")/.."
mkdir -p build-fuzz
# The text library, built by clang with the fuzzer's coverage and sanitizers.
FLAGS="-O1 -g -fsanitize=fuzzer-no-link,address,undefined"
CC=clang CXX=clang++ cmake -S text -B build-fuzz/text -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$FLAGS" >/dev/null
cmake --build build-fuzz/text -j2 >/dev/null
# The workbook reader's own code, instrumented the same way; minizip (from the
# patched libxlsxwriter that the program links, see scripts/install-deps.sh),
# expat and zlib as they are.
XLSXWRITER=${VANTREL_XLSXWRITER_PREFIX:-/var/cache/vantrel-xlsxwriter/current}
READER_SOURCES="xlsx/sheet_cells.cpp xlsx/cell_text.cpp"
READER_LIBS="-I$XLSXWRITER/include $XLSXWRITER/lib/libminizip-unzip.a \
    $XLSXWRITER/lib/libxlsxwriter.a -lexpat -lz"
for target in fuzz/*_fuzzer.cpp; do
    name=$(basename "$target" .cpp)
    extra=""
    [ "$name" = workbook_reader_fuzzer ] && extra="$READER_SOURCES $READER_LIBS"
    # shellcheck disable=SC2086 # the extra words are separate arguments
    clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. \
        "$target" $extra build-fuzz/text/libvantrel_text.a $(pkg-config --libs libpcre2-8) \
        -o "build-fuzz/$name"
    echo "built build-fuzz/$name"
done
