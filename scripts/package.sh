#!/usr/bin/env bash
# Builds the Debian package satrova_VERSION_ARCH.deb in build-release/ (an optimised build without
# sanitizers, installed below /usr). Install it with: apt-get install ./build-release/satrova_*.deb
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh"
build="$top/build-release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DSATROVA_BENCHMARKS=OFF >/dev/null
ninja -C "$build"
(cd "$build" && cpack -G DEB)
ls "$build"/satrova_*.deb
