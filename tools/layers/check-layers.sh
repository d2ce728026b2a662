#!/usr/bin/env bash
# Checks that every include points down the layers:
#   engine/  <  src/framework/  <  src/kit/  <  src/game/  <  app/
# A file may include its own layer and those below it, never one above.
# Usage: tools/layers/check-layers.sh [REPO]   (exit 1 and a line per wrong include)
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

# The layers from the bottom up, and the include prefixes each one may not use.
forbidden_for() {
  case "$1" in
    engine/*)        echo 'src/ app/' ;;
    src/framework/*) echo 'src/kit/ src/game/ app/' ;;
    src/kit/*)       echo 'src/game/ app/' ;;
    src/game/*)      echo 'app/' ;;
    *)               echo '' ;;
  esac
}

status=0
while IFS= read -r file; do
  forbidden=$(forbidden_for "$file")
  [ -n "$forbidden" ] || continue
  while IFS= read -r hit; do
    line=${hit%%:*}
    target=${hit#*\"}; target=${target%%\"*}
    case "$target" in
      ../*) echo "$file:$line: includes \"$target\": name includes from the repository root"; status=1; continue ;;
    esac
    for prefix in $forbidden; do
      case "$target" in
        "$prefix"*) echo "$file:$line: includes \"$target\", a layer above its own"; status=1; break ;;
      esac
    done
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <({ git ls-files -- engine src 2>/dev/null || find engine src -type f; } | grep -E '\.(c|cc|cpp|h|hpp|inl)$')

if [ $status -eq 0 ]; then echo "layers: every include points downwards"; fi
exit $status
