#!/bin/sh
# Installs what vantrel needs, builds it normally and with sanitizers, and runs
# every test: unit tests in both builds, end-to-end tests on the normal build;
# then the Windows build (scripts/build-windows.sh) and its tests under wine.
#
# usage: scripts/test.sh [--linux-only]
#   --linux-only  stops after the Linux builds' tests, for quick local work
#                 (CI and the README's command run both halves)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LINUX_ONLY=false
case "${1:-}" in
    "") ;;
    --linux-only) LINUX_ONLY=true ;;
    *) echo "usage: scripts/test.sh [--linux-only]" >&2; exit 2 ;;
esac
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" --sanitize
JOBS=$(nproc 2>/dev/null || echo 2)
cd "$ROOT/build" && ctest --output-on-failure -j"$JOBS"
cd "$ROOT/build-asan" && ctest --output-on-failure -j"$JOBS"
$LINUX_ONLY && exit 0
"$ROOT/scripts/build-windows.sh" >/dev/null
cd "$ROOT/build-win" && ctest --output-on-failure -j"$JOBS"
