#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the normal build, once under
# AddressSanitizer + UndefinedBehaviorSanitizer, then the browser version in
# headless Chromium held as a touch phone.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh all
jobs=$(nproc 2>/dev/null || echo 4)
echo "== tests (normal build)"
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== tests (AddressSanitizer + UBSan build)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
echo "== browser test (web build in headless Chromium)"
web_start=$SECONDS
./setup.sh web
(cd web/test && node --test --test-concurrency=1 --test-reporter=tap browser.test.mjs look-and-sound.test.mjs)
echo "== browser test: $((SECONDS - web_start)) s with the web build"
