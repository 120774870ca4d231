# Sourced by the scripts that build libxlsxwriter from Debian's source package
# (scripts/install-deps.sh for Linux, scripts/build-windows-deps.sh for
# Windows): one recipe for both, the same patches and the same options.

LXW_PATCHES="$(cd "$(dirname "$0")/.." && pwd)/packaging/libxlsxwriter"

# apt-get source needs deb-src entries for the mirror and suites in use.
ensure_deb_src() {
    apt-get source --print-uris -qq libxlsxwriter >/dev/null 2>&1 && return 0
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
    fi
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/vantrel-deb-src.list
    fi
    apt-get update -qq >/dev/null
}

src_versions() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | sort -Vr; }
src_version() { src_versions "$1" | head -1; }

# Fetches the source of package $1 into the current folder: version $2 if the
# mirror has it, else the newest one it still has.
fetch_source() {
    for v in "$2" $(src_versions "$1"); do
        apt-get source -qq "$1=$v" >/dev/null 2>&1 && return 0
    done
    echo "cannot fetch the source of $1" >&2
    return 1
}

# What the build of the library depends on besides its version: the patches.
xlsxwriter_recipe_hash() { cat "$LXW_PATCHES"/*.patch | sha256sum | cut -c1-12; }

# Patches the libxlsxwriter source tree $1, builds it as a static library
# with its own minizip and installs it into $2, with the unzip half of that
# minizip as libminizip-unzip.a (for reading a saved workbook back). $3 is
# the C compiler, $4 the archiver; the rest are more arguments for CMake (a
# toolchain file, flags).
build_xlsxwriter() {
    src=$1 prefix=$2 cc=$3 ar=$4
    shift 4
    for p in "$LXW_PATCHES"/*.patch; do patch -d "$src" -p1 -s <"$p"; done
    cmake -S "$src" -B "$src/build-vantrel" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
        -DUSE_SYSTEM_MINIZIP=OFF "$@" >/dev/null
    cmake --build "$src/build-vantrel" -j"${JOBS:-2}" >/dev/null
    cmake --install "$src/build-vantrel" >/dev/null
    mkdir -p "$prefix/include/minizip"
    cp "$src"/third_party/minizip/unzip.h "$src"/third_party/minizip/zip.h \
        "$src"/third_party/minizip/ioapi.h "$prefix/include/minizip/"
    # shellcheck disable=SC2086
    $cc ${LXW_UNZIP_CFLAGS:--O2} -c "$src/third_party/minizip/unzip.c" -o "$src/unzip.o"
    $ar rcs "$prefix/lib/libminizip-unzip.a" "$src/unzip.o"
}
