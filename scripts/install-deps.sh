#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build, test and play.
# Safe to run again: packages already present are not reinstalled.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libfmt-dev libsqlite3-dev zlib1g-dev
  libglfw3-dev libgl-dev libegl-dev libopenal-dev libstb-dev
  clang libclang-rt-14-dev
  xvfb xauth sox fonts-dejavu-core fonts-quicksand
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0
)

# The browser build and its end-to-end test, only with --web: emscripten's
# toolchain and Chromium are large (about 1 GB installed) and the normal suite
# does not need them. scripts/web-test.sh asks for them.
web_packages=(emscripten nodejs chromium chromium-driver)
if [ "${1:-}" = "--web" ]; then
  packages+=("${web_packages[@]}")
  # Some Node.js builds bring npm along (and conflict with Debian's npm package).
  command -v npm >/dev/null || packages+=(npm)
fi

# The general engine the frame benchmark is compared with, only with --peer
# (scripts/peer-bench.sh asks for it); nothing else uses it.
if [ "${1:-}" = "--peer" ]; then
  packages=(godot3-server)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
echo "install-deps: installing ${missing[*]}"
"${SUDO[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
