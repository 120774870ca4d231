#!/bin/sh
# The Windows build's dependencies on Debian 12: installs the cross toolchain,
# wine and the tools the Windows tests use, then builds expat, PCRE2, libxlsxwriter,
# libgit2 (with http-parser), libdeflate, Tcl/Tk and GoogleTest for 64-bit Windows from
# Debian's source packages into
# a cache outside the tree. The cache is keyed by the sources' versions, the
# compiler's and a hash of this script, the libxlsxwriter patch and the
# toolchain file, so that any change to how they are built builds them anew.
# Prints the folder they are installed in (the prefix) as its last line.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WIN="$ROOT/packaging/windows"
HOST=x86_64-w64-mingw32
JOBS=$(nproc 2>/dev/null || echo 2)
[ "$JOBS" -gt 2 ] && JOBS=2
CACHE_ROOT=${VANTREL_WIN_CACHE:-/var/cache/vantrel-win}
log() { echo "build-windows-deps: $*" >&2; }

# --- Packages -----------------------------------------------------------------
PACKAGES="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
libz-mingw-w64-dev wine wine64 xvfb xauth cmake make dpkg-dev locales fonts-ipafont-gothic
zip unzip python3 python3-openpyxl googletest libcli11-dev tcl tk nsis"
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $p"
done
if [ -n "$missing" ]; then
    log "installing$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
# A Japanese locale, so that wine can play a Japanese Windows (code page 932).
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    log "generating the ja_JP.UTF-8 locale"
    sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen >/dev/null
fi

# --- Source packages ----------------------------------------------------------
. "$ROOT/scripts/xlsxwriter-recipe.sh"
ensure_deb_src

# The source of the library the Linux build links, where it is installed (a
# security update's source may be missing from the mirror).
V_EXPAT=$(dpkg-query -W -f='${source:Version}' libexpat1 2>/dev/null || src_version expat)
V_PCRE2=$(dpkg-query -W -f='${source:Version}' libpcre2-8-0 2>/dev/null || src_version pcre2)
V_GIT2=$(dpkg-query -W -f='${source:Version}' libgit2-dev 2>/dev/null || src_version libgit2)
V_HTTPP=$(dpkg-query -W -f='${source:Version}' libhttp-parser-dev 2>/dev/null ||
    src_version http-parser)
V_DEFLATE=$(dpkg-query -W -f='${source:Version}' libdeflate-dev 2>/dev/null ||
    src_version libdeflate)
V_LXW=$(cat "$LXW_PATCHES/VERSION")
V_TCL=$(src_version tcl8.6)
V_TK=$(src_version tk8.6)
V_GTEST=$(dpkg-query -W -f='${Version}' googletest)
V_GCC=$($HOST-gcc-posix -dumpversion)
# The recipe: this whole script, the shared libxlsxwriter recipe and its
# patches, and the toolchain file.
V_RECIPE=$(cat "$0" "$ROOT/scripts/xlsxwriter-recipe.sh" "$LXW_PATCHES"/*.patch \
    "$WIN/toolchain-mingw-w64.cmake" | sha256sum | cut -c1-12)
KEY="lxw$V_LXW-expat$V_EXPAT-pcre2$V_PCRE2-git2$V_GIT2-httpp$V_HTTPP-deflate$V_DEFLATE"
KEY="$KEY-tcl$V_TCL-tk$V_TK-gtest$V_GTEST-gcc$V_GCC-$V_RECIPE"
KEY=$(echo "$KEY" | tr -c 'A-Za-z0-9.+_\n-' '_')
DEPS="$CACHE_ROOT/$KEY"
PREFIX="$DEPS/prefix"

# --- Dependencies ---------------------------------------------------------------
build_deps() {
    work="$DEPS/work"
    rm -rf "$DEPS" && mkdir -p "$work" && cd "$work"
    log "fetching sources (libxlsxwriter $V_LXW, expat $V_EXPAT, pcre2 $V_PCRE2," \
        "libgit2 $V_GIT2, http-parser $V_HTTPP, libdeflate $V_DEFLATE, tcl $V_TCL, tk $V_TK)"
    fetch_source libxlsxwriter "$V_LXW"
    fetch_source expat "$V_EXPAT"
    fetch_source pcre2 "$V_PCRE2"
    fetch_source libgit2 "$V_GIT2"
    fetch_source http-parser "$V_HTTPP"
    fetch_source libdeflate "$V_DEFLATE"
    # fetch_source falls back on an older version when the mirror lacks a
    # security update's source: say so, it is not what the Linux build links.
    for tree in libgit2-*/ http-parser-*/ libdeflate-*/; do
        got=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
        case "$tree" in
            libgit2-*) want=$V_GIT2 ;;
            http-parser-*) want=$V_HTTPP ;;
            *) want=$V_DEFLATE ;;
        esac
        [ "$got" = "$want" ] || log "WARNING: ${tree%/}: built from $got, the mirror has no $want"
    done
    fetch_source tcl8.6 "$V_TCL"
    fetch_source tk8.6 "$V_TK"
    # The licence texts of what the program links, for its notices, with the
    # source tree each came from (the sources go once the libraries are built).
    keep_licence() { # component, source tree, files in that tree...
        dest="$PREFIX/licenses/$1" src=$2
        shift 2
        mkdir -p "$dest" && echo "$src" >"$dest/source"
        for f in "$@"; do cp "$src/$f" "$dest/$(echo "$f" | tr / -)"; done
    }
    keep_licence libxlsxwriter "$(echo libxlsxwriter-*/ | tr -d /)" License.txt
    keep_licence expat "$(echo expat-*/ | tr -d /)" expat/COPYING
    keep_licence pcre2 "$(echo pcre2-*/ | tr -d /)" LICENCE
    keep_licence libgit2 "$(echo libgit2-*/ | tr -d /)" COPYING
    keep_licence http-parser "$(echo http-parser-*/ | tr -d /)" LICENSE-MIT
    keep_licence libdeflate "$(echo libdeflate-*/ | tr -d /)" COPYING
    keep_licence tcl "$(echo tcl8.6-*/ | tr -d /)" license.terms compat/zlib/README
    keep_licence tk "$(echo tk8.6-*/ | tr -d /)" license.terms
    TC="-DCMAKE_TOOLCHAIN_FILE=$WIN/toolchain-mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release"

    log "building expat"
    cmake -S "$(echo expat-*/expat)" -B build-expat $TC -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF \
        -DEXPAT_DTD=OFF >/dev/null
    cmake --build build-expat -j"$JOBS" >/dev/null
    cmake --install build-expat >/dev/null

    # The 8-bit library only, static, with Unicode support and the JIT.
    log "building PCRE2"
    cmake -S "$(echo pcre2-*/ | tr -d /)" -B build-pcre2 $TC -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DPCRE2_BUILD_PCRE2_8=ON \
        -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=OFF -DPCRE2_SUPPORT_UNICODE=ON \
        -DPCRE2_SUPPORT_JIT=ON -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF \
        -DPCRE2_SUPPORT_LIBBZ2=OFF -DPCRE2_SUPPORT_LIBZ=OFF -DPCRE2_SUPPORT_LIBEDIT=OFF \
        -DPCRE2_SUPPORT_LIBREADLINE=OFF >/dev/null
    cmake --build build-pcre2 -j"$JOBS" >/dev/null
    cmake --install build-pcre2 >/dev/null

    # libgit2 reads repositories only: no HTTPS, SSH, WinHTTP, NTLM or
    # GSSAPI. Debian's source has no bundled dependencies (deps/ is cut from
    # it), so libgit2 is built as Debian builds it: its regular expressions
    # from PCRE2 (above), Debian's http-parser (its plain HTTP transport is
    # always compiled in), zlib from mingw-w64; its own collision-detecting
    # SHA-1 and its SHA-256.
    log "building http-parser"
    hp=$(echo http-parser-*/ | tr -d /)
    $HOST-gcc-posix -O2 -DHTTP_PARSER_STRICT=0 -c "$hp/http_parser.c" -o "$hp/http_parser.o"
    $HOST-ar rcs "$PREFIX/lib/libhttp_parser.a" "$hp/http_parser.o"
    cp "$hp/http_parser.h" "$PREFIX/include/"
    log "building libgit2"
    cmake -S "$(echo libgit2-*/ | tr -d /)" -B build-git2 $TC -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_CLI=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_FUZZERS=OFF -DUSE_HTTPS=OFF -DUSE_SSH=OFF -DUSE_WINHTTP=OFF \
        -DUSE_NTLMCLIENT=OFF -DUSE_GSSAPI=OFF -DUSE_SHA1=CollisionDetection \
        -DUSE_SHA256=Builtin -DUSE_BUNDLED_ZLIB=OFF -DZLIB_LIBRARY=/usr/$HOST/lib/libz.a \
        -DZLIB_INCLUDE_DIR=/usr/$HOST/include -DREGEX_BACKEND=pcre2 \
        -DPCRE2_INCLUDE_DIR="$PREFIX/include" -DPCRE2_LIBRARY="$PREFIX/lib/libpcre2-8.a" \
        -DCMAKE_C_FLAGS=-DPCRE2_STATIC -DUSE_HTTP_PARSER=system \
        -DHTTP_PARSER_INCLUDE_DIR="$PREFIX/include" \
        -DHTTP_PARSER_LIBRARY="$PREFIX/lib/libhttp_parser.a" >/dev/null
    cmake --build build-git2 -j"$JOBS" >/dev/null
    cmake --install build-git2 >/dev/null

    # libdeflate has only a Makefile, which names the mingw archive its own way
    # and cannot derive the archiver from a -posix compiler: its library's
    # sources (all of lib/ and the x86 CPU feature detection, with the
    # Makefile's defines) compiled as http-parser's are, into a static archive.
    # Its header needs no define for a static link (LIBDEFLATE_DLL is for the
    # DLL).
    log "building libdeflate"
    ld=$(echo libdeflate-*/ | tr -d /)
    for c in "$ld"/lib/*.c "$ld"/lib/x86/*.c; do
        $HOST-gcc-posix -O2 -std=c99 -fvisibility=hidden -D_ANSI_SOURCE -I"$ld" -c "$c" \
            -o "${c%.c}.o"
    done
    $HOST-ar rcs "$PREFIX/lib/libdeflate.a" "$ld"/lib/*.o "$ld"/lib/x86/*.o
    cp "$ld/libdeflate.h" "$PREFIX/include/"

    log "building libxlsxwriter (patched: UTF-8 file names through the wide API, sheet parts written by the program)"
    LXW_UNZIP_CFLAGS="-O2 -I/usr/$HOST/include"
    build_xlsxwriter "$(echo libxlsxwriter-*/ | tr -d /)" "$PREFIX" $HOST-gcc-posix $HOST-ar $TC \
        -DZLIB_LIBRARY=/usr/$HOST/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$HOST/include

    log "building Tcl"
    mkdir -p build-tcl
    (cd build-tcl && ../tcl8.6-*/win/configure --host=$HOST --enable-64bit --disable-shared \
        --enable-threads --prefix="$PREFIX" CC=$HOST-gcc-posix >/dev/null)
    make -C build-tcl -j"$JOBS" >/dev/null 2>&1
    make -C build-tcl install >/dev/null 2>&1
    log "building Tk"
    mkdir -p build-tk
    (cd build-tk && ../tk8.6-*/win/configure --host=$HOST --enable-64bit --disable-shared \
        --enable-threads --prefix="$PREFIX" --with-tcl="$work/build-tcl" \
        CC=$HOST-gcc-posix >/dev/null)
    make -C build-tk -j"$JOBS" >/dev/null 2>&1
    make -C build-tk install >/dev/null 2>&1
    # A static Tk needs its own resources in the program (see vantrel.rc).
    cp -r tk8.6-*/win/rc "$PREFIX/tk-rc"

    log "building GoogleTest"
    cmake -S /usr/src/googletest -B build-gtest $TC -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF >/dev/null
    cmake --build build-gtest -j"$JOBS" >/dev/null
    cmake --install build-gtest >/dev/null

    # The command line parser is header-only: a folder holding only its headers.
    mkdir -p "$PREFIX/cli11/include" && cp -r /usr/include/CLI "$PREFIX/cli11/include/"
    cd "$DEPS" && rm -rf "$work"
    touch "$DEPS/done"
}
if [ -f "$DEPS/done" ]; then
    log "dependencies cached in $DEPS"
else
    # In a subshell so that any failing step stops it (set -e).
    (build_deps)
fi
echo "$PREFIX"
