#!/bin/sh
# Installs what vantrel needs to build, run and test on Debian 12 (run as root).
# Idempotent: when every package is present it does nothing and prints nothing.
set -eu

PACKAGES="
build-essential cmake pkg-config
libxlsxwriter-dev zlib1g-dev libminizip-dev libexpat1-dev libssl-dev
libgtest-dev libgmock-dev googletest
libcli11-dev
tcl-dev tk-dev tkdnd
python3 python3-openpyxl
libreoffice-calc-nogui
poppler-utils fonts-ipafont-gothic fonts-crosextra-carlito
clang
xvfb xauth xdotool python3-xlib
unzip time
desktop-file-utils
dpkg-dev file lintian appstream mandoc groff-base
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing >/dev/null
