#!/usr/bin/env bash
# Runs a test program with a display: the one there is, or else a virtual X server
# (xvfb-run) when one is installed. Without either the program runs as it is, and
# its tests that need a window skip.
set -u
if [ -n "${DISPLAY:-}" ] || ! command -v xvfb-run > /dev/null 2>&1; then
  exec "$@"
fi
# -a takes the first free server number from -n on; a random start keeps parallel
# runs from racing for the same one.
exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
