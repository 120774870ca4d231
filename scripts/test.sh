#!/bin/sh
# Installs what vantrel needs, builds it normally and with sanitizers, and runs
# every test: unit tests in both builds, end-to-end tests on the normal build;
# then the Windows build (scripts/build-windows.sh) and its tests under wine.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" --sanitize
JOBS=$(nproc 2>/dev/null || echo 2)
cd "$ROOT/build" && ctest --output-on-failure -j"$JOBS"
cd "$ROOT/build-asan" && ctest --output-on-failure -j"$JOBS"
"$ROOT/scripts/build-windows.sh" >/dev/null
cd "$ROOT/build-win" && ctest --output-on-failure -j"$JOBS"
