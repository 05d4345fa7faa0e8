#!/usr/bin/env bash
# Builds the browser version into build-web/ (the static site is build-web/site/):
# the libraries once (web/deps.sh, cached outside the clone), then the game
# with Emscripten. ./setup.sh web installs the tools first and then runs this.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's Emscripten finds its node modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
prefix=$(web/deps.sh | tail -n 1)
# A build configured with other libraries (their flags changed) is pointed at these.
if [ ! -f build-web/build.ninja ] || ! grep -qxF "VELMORA_WEB_PREFIX:PATH=$prefix" build-web/CMakeCache.txt; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_WEB_PREFIX="$prefix" >/dev/null
fi
cmake --build build-web -j "${VELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
echo "web: built build-web/site/"
