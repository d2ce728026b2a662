#!/usr/bin/env bash
# Builds the libFuzzer targets from the module libraries (clang, ASan + UBSan) and
# runs them one after the other.
#   fuzz/run.sh [seconds per target (default 60)] [target] [extra libFuzzer flags...]
# Targets: save_store_fuzz (the save store's readers) and content_fuzz (scene JSON
# through the loader and the content check); without a target both run.
# The build goes to $FUZZ_BUILD (default build/fuzz), working corpora and findings
# to $FUZZ_DIR/<target>/ (default /tmp/hospital-fuzz). A run starts from the target's
# seed folder; a finding lands in $FUZZ_DIR/<target>/artifacts: fix it and copy the
# input into the seed folder, whose replay test then keeps it fixed.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=(save_store_fuzz content_fuzz)
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
  targets=("$1")
  shift
fi
build="${FUZZ_BUILD:-$root/build/fuzz}"
work="${FUZZ_DIR:-/tmp/hospital-fuzz}"

seeds_of() {
  case "$1" in
    save_store_fuzz) echo "$root/tests/src/framework/core/save/corpus" ;;
    content_fuzz) echo "$root/tests/engine/content/corpus" ;;
    *) echo "fuzz/run.sh: unknown target '$1' (save_store_fuzz, content_fuzz)" >&2; exit 2 ;;
  esac
}
dict_of() {
  case "$1" in
    save_store_fuzz) echo "$root/fuzz/json.dict" ;;
    content_fuzz) echo "$root/fuzz/content.dict" ;;
  esac
}
max_len_of() {
  case "$1" in
    save_store_fuzz) echo 16384 ;;
    content_fuzz) echo 65536 ;;
  esac
}

if [ ! -f "$build/CMakeCache.txt" ]; then
  mkdir -p "$build"
  CC="${CC_FUZZ:-clang}" CXX="${CXX_FUZZ:-clang++}" cmake -S "$root" -B "$build" \
    -DHOSPITAL_FUZZ=ON -DHOSPITAL_TESTS=OFF -DHOSPITAL_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
fi
cmake --build "$build" -j "${FUZZ_JOBS:-4}" --target "${targets[@]}"

for target in "${targets[@]}"; do
  seeds="$(seeds_of "$target")"
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  echo "== $target: ${seconds} s from $seeds"
  # New inputs go to the working corpus; the seed folder is only read.
  (cd "$work/$target" && "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$(max_len_of "$target")" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -dict="$(dict_of "$target")" \
    -artifact_prefix="$work/$target/artifacts/" "$@" corpus "$seeds")
done
