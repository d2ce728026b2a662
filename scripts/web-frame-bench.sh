#!/usr/bin/env bash
# The browser build made for speed (-O3) and for size (-Os), side by side: builds
# both trees with hospital_web_bench (app/web/bench/FrameBench.cpp), runs the
# late-game frame in Node.js for each, interleaved round by round, and prints the
# microseconds per frame next to each build's gzipped wasm.
#   scripts/web-frame-bench.sh [ROUNDS] [FRAMES]
# -O3 builds into build/web (the default of scripts/build-web.sh), -Os into build/web-Os.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-3}"
frames="${2:-3000}"
declare -A dirs=([-O3]="$root/build/web" [-Os]="$root/build/web-Os")
for opt in -O3 -Os; do
  echo "web-frame-bench: building $opt in ${dirs[$opt]}"
  HOSPITAL_WEB_BUILD="${dirs[$opt]}" HOSPITAL_WEB_OPT="$opt" HOSPITAL_WEB_TARGETS=hospital_web_bench \
    "$root/scripts/build-web.sh" | tail -1
done
for opt in -O3 -Os; do
  wasm="${dirs[$opt]}/site/hospital_web.wasm"
  echo "web-frame-bench: $opt wasm $(stat -c %s "$wasm") bytes, $(gzip -9 -c "$wasm" | wc -c) gzipped"
done
for ((r = 1; r <= rounds; ++r)); do
  for opt in -O3 -Os; do
    # Node 20 has fetch, which emscripten 3.1.6 would use for a file path.
    echo "web-frame-bench: round $r $opt $(node --no-experimental-fetch "${dirs[$opt]}/cmake/app/web/hospital_web_bench.js" "$root/content" "$frames")"
  done
done
