#!/bin/sh
# Installs what vantrel needs to build, run and test on Debian 12 (run as root),
# and builds libxlsxwriter from Debian's source package with the program's
# patches (scripts/xlsxwriter-recipe.sh) into a cache outside the tree, keyed by
# its version, the compiler's and the recipe's hash; the build finds it through
# /var/cache/vantrel-xlsxwriter/current. Idempotent: when every package is
# present and the library built, it does nothing and prints nothing.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)

PACKAGES="
build-essential cmake pkg-config
zlib1g-dev libexpat1-dev libssl-dev libpcre2-dev libgit2-dev libdeflate-dev git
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

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# --- libxlsxwriter, patched ---------------------------------------------------
. "$ROOT/scripts/xlsxwriter-recipe.sh"
CACHE=${VANTREL_LXW_CACHE:-/var/cache/vantrel-xlsxwriter}
V_GCC=$(gcc -dumpversion)
# The installed binary package's version names the source without a mirror query.
V_LXW=$(cat "$ROOT/packaging/libxlsxwriter/VERSION")
KEY=$(echo "lxw$V_LXW-gcc$V_GCC-$(cat "$0" "$ROOT/scripts/xlsxwriter-recipe.sh" |
    sha256sum | cut -c1-8)-$(xlsxwriter_recipe_hash)" | tr -c 'A-Za-z0-9.+_\n-' '_')
if [ ! -f "$CACHE/$KEY/done" ]; then
    echo "install-deps: building libxlsxwriter $V_LXW with the program's patches" >&2
    ensure_deb_src
    rm -rf "${CACHE:?}/$KEY" && mkdir -p "$CACHE/$KEY/work"
    (
        cd "$CACHE/$KEY/work"
        fetch_source libxlsxwriter "$V_LXW"
        # The hardening that Debian's own packages get (dpkg-buildflags).
        flags="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS) -fPIC"
        LXW_UNZIP_CFLAGS="$flags"
        build_xlsxwriter "$(echo libxlsxwriter-*/ | tr -d /)" "$CACHE/$KEY/prefix" gcc ar \
            -DCMAKE_C_FLAGS="$flags"
        cp libxlsxwriter-*/License.txt "$CACHE/$KEY/prefix/License.txt"
    )
    rm -rf "$CACHE/$KEY/work"
    touch "$CACHE/$KEY/done"
fi
ln -sfn "$KEY/prefix" "$CACHE/current"
