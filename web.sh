#!/usr/bin/env bash
# Sets up what is missing, builds the browser version into build-web/ and
# serves it on this machine.
# Usage: ./web.sh [--build-only] [--port N]
#   open the printed address (http://127.0.0.1:8080/ unless that port is taken)
set -euo pipefail
cd "$(dirname "$0")"
build_only=0
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port=$2; shift ;;
    *) echo "usage: $0 [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
./setup.sh web
[ "$build_only" = 1 ] && exit 0
exec node web/serve.mjs build-web/site "$port"
