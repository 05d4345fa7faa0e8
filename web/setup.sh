#!/usr/bin/env bash
# Installs what the browser version needs on a Debian 12 machine (Emscripten,
# Chromium for the browser test, node and the test's pinned node modules),
# then builds it into build-web/ (web/build.sh). Run through ./setup.sh web.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(emscripten chromium cmake ninja-build fonts-dejavu-core libglm-dev libspdlog-dev libfmt-dev libstb-dev
          ca-certificates)
command -v node >/dev/null || PACKAGES+=(nodejs)
command -v npm >/dev/null || PACKAGES+=(npm)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The browser test's modules, exactly as the lock file pins them; again only
# when the lock file changed.
lock=web/test/package-lock.json
if ! cmp -s "$lock" web/test/node_modules/.package-lock.json.installed 2>/dev/null; then
  echo "web: npm ci (web/test)"
  (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
  cp "$lock" web/test/node_modules/.package-lock.json.installed
fi

web/build.sh
