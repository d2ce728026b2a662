#!/usr/bin/env bash
# Builds the save-store fuzz target with clang's libFuzzer (+ ASan/UBSan) and runs it.
#   fuzz/run.sh [seconds (default 60)] [extra libFuzzer flags...]
# Build and working corpus go to $FUZZ_DIR (default /tmp/hospital-save-fuzz); it starts
# from tests/src/framework/core/save/corpus. Findings land in $FUZZ_DIR/artifacts: fix them and
# copy the input into that corpus folder so the regression test replays it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
work="${FUZZ_DIR:-/tmp/hospital-save-fuzz}"
cxx="${CXX_FUZZ:-clang++}"
mkdir -p "$work/corpus" "$work/artifacts"

sources=("$root"/fuzz/save_store_fuzz.cpp "$root"/src/framework/core/save/*.cpp "$root"/engine/storage/*.cpp "$root"/engine/core/Log.cpp)
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "${sources[@]}" -o "$work/save_store_fuzz" -lfmt -lz -lsqlite3

cp -n "$root"/tests/src/framework/core/save/corpus/* "$work/corpus/" 2>/dev/null || true
cd "$work"
exec ./save_store_fuzz -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -dict="$root/fuzz/json.dict" -artifact_prefix="$work/artifacts/" "$@" corpus
