#!/usr/bin/env bash
# Runs a test program with a display: the one there is, or else a virtual X server
# (xvfb-run) when one is installed. Without either the program runs as it is, and
# its tests that need a window skip.
set -u
if [ -n "${DISPLAY:-}" ] || ! command -v xvfb-run > /dev/null 2>&1; then
  exec "$@"
fi
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for attempt in 1 2 3; do
  # -a takes the first free server number from -n on; a random start keeps parallel
  # runs apart, and a server that lost the race for its number is started again.
  xvfb-run -a -n $((100 + RANDOM % 800)) -e "$log" -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
  status=$?
  if [ "$status" -eq 0 ] || ! grep -q "Server is already active\|could not open default font\|failed to start" "$log"; then
    exit "$status"
  fi
  echo "with_display.sh: the virtual X server did not start (attempt $attempt)" >&2
done
cat "$log" >&2
exit "$status"
