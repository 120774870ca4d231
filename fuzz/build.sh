#!/bin/sh
# Builds the libFuzzer targets (fuzz/*_fuzzer.cpp) with clang into build-fuzz/.
# Run one with e.g.: build-fuzz/decode_fuzzer -max_total_time=600 fuzz/corpus-decode
set -eu
cd "$(dirname "$0")/.."
mkdir -p build-fuzz
SOURCES="platform/text_decoding.cpp platform/text_decoding_tables.cpp platform/utf8.cpp platform/line_split.cpp platform/sequence_matcher.cpp"
for target in fuzz/*_fuzzer.cpp; do
    name=$(basename "$target" .cpp)
    clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I. \
        "$target" $SOURCES -o "build-fuzz/$name"
    echo "built build-fuzz/$name"
done
