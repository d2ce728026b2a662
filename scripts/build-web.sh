#!/usr/bin/env bash
# Builds the browser version of the game with Debian's emscripten into
# build/web/site: index.html, hospital_web.js, hospital_web.wasm and
# hospital_web.data (the content), the icons, the web app manifest and the
# service worker sw.js, servable by any static web server.
#   scripts/build-web.sh            build (configures on the first run)
#   HOSPITAL_WEB_BUILD=DIR ...      build somewhere else than build/web
#   HOSPITAL_WEB_OPT=-Os ...        optimise for size instead of speed (-O3: -Os
#                                   saves 14 % of the gzipped wasm but makes the
#                                   frame about 3x slower, scripts/web-frame-bench.sh)
#   HOSPITAL_WEB_TARGETS="..."      build these targets too (hospital_web_bench)
# Needs the packages of `scripts/install-deps.sh --web`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${HOSPITAL_WEB_BUILD:-$root/build/web}"
jobs="${HOSPITAL_JOBS:-$(nproc)}"
started=$SECONDS

if ! command -v emcmake >/dev/null; then
  echo "build-web: emscripten is missing; run scripts/install-deps.sh --web" >&2
  exit 1
fi
mkdir -p "$out"

# emscripten's optimiser needs acorn, which Debian installs as a node module here.
export NODE_PATH=/usr/share/nodejs
# The system cache is read-only; a writable one lets emscripten build a library
# variant it lacks. It starts as a copy of the system's prebuilt libraries, so
# nothing is rebuilt that Debian already ships.
system_cache="$(env -u EM_CACHE em-config CACHE 2>/dev/null || echo /usr/share/emscripten/cache)"
export EM_CACHE="$out/em-cache"
export EM_FROZEN_CACHE=""
if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
  echo "build-web: seeding $EM_CACHE from $system_cache"
  rm -rf "$EM_CACHE"
  cp -a "$system_cache" "$EM_CACHE"
  rm -f "$EM_CACHE/cache.lock"
fi

# Host headers the browser build uses (header-only packages), staged alone so the
# host's /usr/include never enters an emscripten compile.
stage="$out/stage"
mkdir -p "$stage/include"
for dir in fmt nlohmann stb; do
  if [ ! -d "/usr/include/$dir" ]; then
    echo "build-web: /usr/include/$dir is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
  ln -sfn "/usr/include/$dir" "$stage/include/$dir"
done

# zlib: Debian's source package compiled with emcc (emscripten's own zlib port
# would be downloaded). The deb-src entries are derived from this machine's apt
# sources, in a private apt configuration under the build folder.
zlib="$out/zlib"
if [ ! -f "$zlib/lib/libz.a" ]; then
  "$root/scripts/web-zlib.sh" "$out/deps" "$zlib"
fi

cmake_dir="$out/cmake"
if [ ! -f "$cmake_dir/CMakeCache.txt" ]; then
  # -fexceptions: the engine reports bad content by catching the JSON reader's
  # exceptions; emscripten's default would abort on the first throw.
  emcmake cmake -S "$root" -B "$cmake_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DHOSPITAL_TESTS=OFF -DHOSPITAL_BENCH=OFF \
    -DCMAKE_MODULE_PATH="$root/web/cmake" \
    -DHOSPITAL_WEB_STAGE="$stage" \
    -DZLIB_INCLUDE_DIR="$zlib/include" -DZLIB_LIBRARY="$zlib/lib/libz.a" \
    -DCMAKE_C_FLAGS="-isystem $stage/include" \
    -DCMAKE_CXX_FLAGS="-isystem $stage/include -fexceptions" \
    -DCMAKE_EXE_LINKER_FLAGS="-fexceptions"
fi
# The optimisation level of every compile and of the link (wasm-opt).
opt="${HOSPITAL_WEB_OPT:--O3}"
emcmake cmake -S "$root" -B "$cmake_dir" -DCMAKE_C_FLAGS_RELEASE="$opt -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELEASE="$opt -DNDEBUG" >/dev/null
cmake --build "$cmake_dir" --target hospital_web ${HOSPITAL_WEB_TARGETS:-} -j "$jobs"

# The servable folder: the page and what it loads, nothing else.
site="$out/site"
rm -rf "$site"
mkdir -p "$site"
cp "$cmake_dir/app/web/hospital_web.html" "$site/index.html"
cp "$cmake_dir/app/web/hospital_web.js" "$cmake_dir/app/web/hospital_web.wasm" \
   "$cmake_dir/app/web/hospital_web.data" "$site/"
# The page's icons (tools/icons/make_icons.py draws them into web/icons) and the
# web app manifest that lets a phone put the game on its home screen.
cp "$root/web/icons/"icon-{32,180,192,512}.png "$root/web/icons/"icon-maskable-{192,512}.png \
   "$root/web/manifest.webmanifest" "$site/"
# The build's id into the page, and the service worker that keeps this build for
# visits without the network (web/sw.js).
build_id=$(python3 "$root/tools/web/stamp_site.py" "$site" --worker "$root/web/sw.js")

total=0
for f in "$site"/*; do
  size=$(gzip -9 -c "$f" | wc -c)
  total=$((total + size))
  printf 'build-web: %-22s %9d bytes, %9d gzipped\n' "$(basename "$f")" "$(stat -c %s "$f")" "$size"
done
printf 'build-web: download %d bytes gzipped; build %s; built in %ds into %s\n' "$total" "$build_id" $((SECONDS - started)) "$site"
