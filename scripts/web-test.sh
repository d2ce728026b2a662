#!/usr/bin/env bash
# The browser build's end-to-end test, as CTest runs it with -DHOSPITAL_WEB_TESTS=ON:
# installs the browser packages where missing, builds build/web (scripts/build-web.sh)
# and runs web/tests in headless Chromium against the page served from 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web
scripts/build-web.sh
# The desktop game, for the test that carries progress codes between the two; that
# test is skipped (and says so) without a release build.
if [ -z "${HOSPITAL_DESKTOP:-}" ] && [ -x build/release/app/hospital ]; then
  export HOSPITAL_DESKTOP="$PWD/build/release/app/hospital"
fi
cd web/tests
# The locked playwright-core, nothing else; it uses Debian's Chromium, never a download of its own.
npm ci --no-audit --no-fund
npm test
