#!/usr/bin/env bash
# Builds the Debian package into build-pkg/ (a Release build of the three programs, installed
# under /usr): build-pkg/mochuan_<version>_<arch>.deb. Install it with
#   apt-get install ./build-pkg/mochuan_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-pkg"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMOCHUAN_TESTS=OFF -DMOCHUAN_BENCH=OFF "$@" >/dev/null
cmake --build "$out" -j"$(nproc)" --target mochuan mochuan-initdb mochuan-admin
rm -f "$out"/mochuan_*.deb
(cd "$out" && cpack -G DEB -B "$out" >/dev/null)
ls "$out"/mochuan_*.deb
