#!/bin/sh
# Builds the Debian package of vantrel (build/vantrel_<version>_amd64.deb) with
# CPack from the install rules of the normal build; install it with
#   apt-get install ./build/vantrel_<version>_amd64.deb
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/install-deps.sh"
"$ROOT/scripts/build.sh" >/dev/null
cd "$ROOT/build"
log=$(cpack -G DEB 2>&1) || { echo "$log" >&2; exit 1; }
echo "$log" | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'
