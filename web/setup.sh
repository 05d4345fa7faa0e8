#!/usr/bin/env bash
# Installs what the browser version needs on a Debian 12 machine (Emscripten,
# Chromium for the browser test, node and the test's pinned node modules),
# then builds it into build-web/ (web/build.sh). Run through ./setup.sh web.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(emscripten chromium cmake ninja-build fonts-dejavu-core libglm-dev libspdlog-dev libfmt-dev libstb-dev
          libcli11-dev libsqlite3-dev
          ca-certificates)
command -v node >/dev/null || PACKAGES+=(nodejs)
command -v npm >/dev/null || PACKAGES+=(npm)
. tools/install-missing.sh
install_missing web "${PACKAGES[@]}"

# The browser test's modules, exactly as the lock file pins them; again only
# when the lock file changed.
lock=web/test/package-lock.json
if ! cmp -s "$lock" web/test/node_modules/.package-lock.json.installed 2>/dev/null; then
  echo "web: npm ci (web/test)"
  (cd web/test && npm ci --no-audit --no-fund --loglevel=error)
  cp "$lock" web/test/node_modules/.package-lock.json.installed
fi

web/build.sh
