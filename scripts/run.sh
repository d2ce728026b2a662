#!/usr/bin/env bash
# The main job: plays the game in a window when there is a display, and otherwise
# runs it headless for ten seconds of game time and prints the summary.
set -euo pipefail
cd "$(dirname "$0")/.."
hospital=build/release/app/hospital
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$hospital" play "$@"
fi
echo "run: no display found, running the game headless (hospital sim --seconds 10)"
exec "$hospital" sim --seconds 10 "$@"
