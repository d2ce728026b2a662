#!/usr/bin/env bash
# Runs our frame benchmark and the same workload in Godot 3 (Debian's godot3-server)
# side by side: for each N, ROUNDS pairs, one of ours then one of theirs, so both
# see the same load on a shared machine. Prints µs per frame of each run, the ratio
# per pair and, per N, the ratio of the two minimums.
#
#   scripts/peer-bench.sh [--rounds R] [--frames F] [--peer DIR] [N ...]
#
# N defaults to 100 1000 10000. DIR is the peer project (default
# ../shared/peers/godot-frame next to the repository). Needs a release build
# (scripts/build.sh); installs godot3-server when missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds=3
frames=3000
peer="$root/../shared/peers/godot-frame"
sizes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --peer) peer="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "peer-bench: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) sizes+=("$1"); shift ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(100 1000 10000)

ours="$root/build/release/bench/motion/peer_frame_bench"
[ -x "$ours" ] || { echo "peer-bench: $ours is missing; build first (scripts/build.sh)" >&2; exit 1; }
[ -f "$peer/project.godot" ] || { echo "peer-bench: no Godot project in $peer (--peer DIR)" >&2; exit 1; }
command -v godot3-server >/dev/null || "$root/scripts/install-deps.sh" --peer

# Godot writes logs into its project folder, so it runs from a scratch copy.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$peer/." "$work/"
chmod -R u+w "$work"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
run_ours() {
  "$ours" --benchmark_filter="^BM_PeerFrame/$1/" --benchmark_format=json 2>/dev/null |
    sed -n 's/.*"us_per_frame": *\([0-9.eE+-]*\).*/\1/p' | head -1
}
run_peer() {
  N="$1" FRAMES="$frames" godot3-server --path "$work" --fixed-fps 60 --disable-render-loop 2>/dev/null |
    sed -n 's/.*us_per_frame=\([0-9.]*\).*/\1/p' | head -1
}

if [ "$frames" != 3000 ]; then
  echo "peer-bench: our benchmark steps 3000 frames; --frames only changes the peer's run" >&2
fi
printf '%8s %6s %14s %14s %8s\n' N round "ours us/frame" "peer us/frame" ratio
summary=()
for n in "${sizes[@]}"; do
  best_ours=""; best_peer=""
  for r in $(seq 1 "$rounds"); do
    a="$(run_ours "$n")"
    b="$(run_peer "$n")"
    [ -n "$a" ] && [ -n "$b" ] || { echo "peer-bench: a run printed no figure (N=$n)" >&2; exit 1; }
    printf '%8s %6s %14.2f %14.2f %7.1fx\n' "$n" "$r" "$a" "$b" "$(ratio "$b" "$a")"
    best_ours="$(printf '%s\n%s\n' "$best_ours" "$a" | sed '/^$/d' | sort -g | head -1)"
    best_peer="$(printf '%s\n%s\n' "$best_peer" "$b" | sed '/^$/d' | sort -g | head -1)"
  done
  summary+=("$(printf '%8s %6s %14.2f %14.2f %7.1fx' "$n" min "$best_ours" "$best_peer" "$(ratio "$best_peer" "$best_ours")")")
done
echo
printf '%s\n' "${summary[@]}"
