#!/bin/sh
# Builds vantrel.exe for 64-bit Windows from this tree on Debian 12: its
# dependencies through scripts/build-windows-deps.sh, then the program and its
# tests into build-win/, and the setup program and the zip: the setup's path
# is the line before the last, the zip's the last line printed.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WIN="$ROOT/packaging/windows"
JOBS=$(nproc 2>/dev/null || echo 2)
[ "$JOBS" -gt 2 ] && JOBS=2
log() { echo "build-windows: $*" >&2; }

# Not in a pipe: a failure of the dependencies must stop this script (set -e).
DEPS_OUTPUT=$("$ROOT/scripts/build-windows-deps.sh")
PREFIX=$(printf '%s\n' "$DEPS_OUTPUT" | tail -n 1)

# --- The program ------------------------------------------------------------------
BUILD="$ROOT/build-win"
log "building vantrel.exe and its tests in $BUILD"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$WIN/toolchain-mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVANTREL_WIN_PREFIX="$PREFIX" >/dev/null
cmake --build "$BUILD" -j"$JOBS" >&2

# --- The zip: the folder that the build staged (see packaging/windows/windows.cmake)
# with a short read-me. ---------------------------------------------------------
VERSION=$(sed -n 's/^project(vantrel VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
sed 's/$/\r/' "$WIN/README-windows.txt" >"$BUILD/zip/vantrel/README-windows.txt"
ZIP="$BUILD/vantrel-$VERSION-win64.zip"
rm -f "$ZIP"
(cd "$BUILD/zip" && zip -qr9 "$ZIP" vantrel)

# --- The setup program (packaging/windows/vantrel.nsi): its path on the line
# before the zip's. ------------------------------------------------------------
SETUP="$BUILD/vantrel-$VERSION-setup.exe"
makensis -V2 -NOCD -DRELEASE="$BUILD/release.nsh" -DSTAGE="$BUILD/zip/vantrel" \
    -DOUTFILE="$SETUP" "$WIN/vantrel.nsi" >&2
echo "$SETUP"
echo "$ZIP"
