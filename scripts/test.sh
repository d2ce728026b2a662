#!/usr/bin/env bash
# Runs the whole test suite: installs what is missing, builds the release and the
# sanitizer flavours and runs every test program of both with CTest, fuzzes the
# save store and content loading for a short while, checks the game's pacing
# against content/balance-targets.json, then builds the browser
# version and runs its end-to-end test in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for flavour in release asan; do
  echo "== $flavour build"
  scripts/build.sh "$flavour"
  echo "== $flavour tests"
  ctest --test-dir "build/$flavour" --output-on-failure -j "$(nproc)" || status=1
done
echo "== short fuzz run (15 s per target; fuzz/run.sh for the long one)"
fuzz/run.sh 15 || status=1
echo "== balance check (the scripted player's pacing, medians over seeds)"
build/release/app/hospital balance --check content/balance-targets.json || status=1
echo "== browser build and end-to-end test"
scripts/web-test.sh || status=1
exit $status
