#!/bin/sh
# Configures and builds vantrel into build/ (and, with --sanitize, the
# AddressSanitizer/UndefinedBehaviorSanitizer variant into build-asan/).
set -eu
cd "$(dirname "$0")/.."
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$JOBS"
if [ "${1:-}" = "--sanitize" ]; then
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON >/dev/null
    cmake --build build-asan -j"$JOBS"
fi
