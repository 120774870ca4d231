#!/bin/sh
# Makes a fresh wine prefix at $1 (removing what was there) that plays a
# Japanese Windows: created without a display, then waited for, so that the
# first program started in it finds it ready.
set -eu
PREFIX=$1
case $PREFIX in /*) ;; *) echo "fresh-wine-prefix: give an absolute path" >&2; exit 2 ;; esac
export WINEPREFIX="$PREFIX" WINEDEBUG=-all LANG=ja_JP.UTF-8
unset DISPLAY
wineserver -k 2>/dev/null || true
rm -rf "$PREFIX"
mkdir -p "$PREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w
