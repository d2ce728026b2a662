#!/usr/bin/env bash
# Progress codes on the command line: a store's code imported into another store
# gives the same progress (and exported again, the same again); a damaged code and
# a store that a running game holds are refused, and neither changes anything.
#   transfer_round_trip.sh HOSPITAL WORK_DIR
set -euo pipefail
hospital="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$hospital" sim --seconds 90 --data-dir "$work/a" > "$work/a.txt"
money=$(sed -n 's/^money *\([0-9-]*\)$/\1/p' "$work/a.txt")
code=$("$hospital" export --data-dir "$work/a")
[[ "$code" == HOSPITAL-1-* ]] || fail "export printed no code: $code"

"$hospital" import "$code" --data-dir "$work/b" > "$work/b.txt"
grep -q "^imported: \$$money, " "$work/b.txt" || fail "import does not show the money $money: $(cat "$work/b.txt")"
echo "$("$hospital" export --data-dir "$work/b")" > "$work/b.code"
"$hospital" import "$work/b.code" --data-dir "$work/c" > "$work/c.txt"
[ "$(cat "$work/c.txt")" = "$(cat "$work/b.txt")" ] || fail "a code of the imported store holds other progress"
"$hospital" sim --seconds 1 --no-player --data-dir "$work/c" | grep -q "^money *$money$" || fail "the game does not start with the imported money"

before=$("$hospital" export --data-dir "$work/b" | cut -d- -f3)
if "$hospital" import "${code:0:40}" --data-dir "$work/b" 2> "$work/err.txt"; then fail "a cut code was accepted"; fi
grep -q "refused: .*nothing was changed" "$work/err.txt" || fail "no clear refusal: $(cat "$work/err.txt")"
if flock -o "$work/b/settings.db.lock" "$hospital" import "$code" --data-dir "$work/b" 2> "$work/err.txt"; then
  fail "a store held by a running game was replaced"
fi
grep -q "in use by a running game" "$work/err.txt" || fail "no clear refusal: $(cat "$work/err.txt")"
[ "$("$hospital" export --data-dir "$work/b" | cut -d- -f3)" = "$before" ] || fail "a refused import changed the store"
echo "transfer round trip: ok"
