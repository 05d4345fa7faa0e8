#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds.
# Usage: ./setup.sh [normal|asan|all|web]   (default: normal)
#   web: the browser version (Emscripten, Chromium, the browser test's node
#        modules) built into build-web/
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libgles-dev libegl-dev libglm-dev libbullet-dev
  libsqlite3-dev libstb-dev libspdlog-dev libcli11-dev libgtest-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri xdg-utils
)

. tools/install-missing.sh
install_missing setup "${PACKAGES[@]}"

jobs=$(nproc 2>/dev/null || echo 4)
build() { # dir, build type, extra cmake args...
  local dir=$1 type=$2; shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  fi
  cmake --build "$dir" -j "$jobs"
}

mode=${1:-normal}
if [ "$mode" = web ]; then
  web/setup.sh
  exit 0
fi
case "$mode" in
  normal) build build RelWithDebInfo ;;
  asan) build build-asan Debug -DVELMORA_SANITIZE=ON ;;
  all) build build RelWithDebInfo; build build-asan Debug -DVELMORA_SANITIZE=ON ;;
  *) echo "usage: $0 [normal|asan|all|web]" >&2; exit 2 ;;
esac
