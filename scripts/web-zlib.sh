#!/usr/bin/env bash
# Compiles zlib for the browser from Debian's source package:
#   scripts/web-zlib.sh WORK_DIR INSTALL_DIR   ->  INSTALL_DIR/{include,lib/libz.a}
# The source comes through a private apt configuration in WORK_DIR whose deb-src
# entries are derived from this machine's own apt sources; the system's apt
# configuration and lists are left as they are.
set -euo pipefail
work="$1"
install="$2"
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"

# Every binary entry of the machine's sources becomes a source entry.
: > "$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >> "$apt_dir/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done

apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
)
# apt's download user cannot write into a build folder owned by someone else.
if [ "$(id -u)" -eq 0 ]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi

echo "web-zlib: fetching the source index"
apt-get -q "${apt_opts[@]}" update >/dev/null
# The same upstream version as the desktop's zlib1g-dev where it is installed.
version="$(dpkg-query -W -f='${source:Version}' zlib1g-dev 2>/dev/null || true)"
src="$work/zlib-source"
rm -rf "$src"
mkdir -p "$src"
(
  cd "$src"
  if [ -n "$version" ] && apt-get -q "${apt_opts[@]}" source "zlib=$version" >/dev/null 2>&1; then
    :
  else
    apt-get -q "${apt_opts[@]}" source zlib >/dev/null
  fi
)
dir="$(find "$src" -mindepth 1 -maxdepth 1 -type d -name 'zlib-*' | head -n 1)"
if [ -z "$dir" ] || [ ! -f "$dir/zlib.h" ]; then
  echo "web-zlib: no unpacked zlib source under $src" >&2
  exit 1
fi
echo "web-zlib: compiling $(basename "$dir")"

objects="$work/zlib-objects"
rm -rf "$objects"
mkdir -p "$objects" "$install/include" "$install/lib"
for name in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
  emcc -O2 -w -c "$dir/$name.c" -o "$objects/$name.o"
done
rm -f "$install/lib/libz.a"
emar rcs "$install/lib/libz.a" "$objects"/*.o
cp "$dir/zlib.h" "$dir/zconf.h" "$install/include/"
echo "web-zlib: $install/lib/libz.a"
