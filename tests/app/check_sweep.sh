#!/usr/bin/env bash
# check_sweep.sh HOSPITAL OUT.csv DATA: a sweep of two values with two jobs writes a
# header and one row per combination, each run in a process of its own.
set -euo pipefail
hospital="$1"; out="$2"
"$hospital" sweep --set GameManager.GameManager.m_startingMoney=25,400 --seeds 1 --seconds 3 --jobs 2 --out "$out"
rows=$(($(wc -l < "$out") - 1))
[ "$rows" -eq 2 ] || { echo "expected 2 rows, got $rows"; cat "$out"; exit 1; }
head -1 "$out" | grep -q '^profile,seed,GameManager.GameManager.m_startingMoney,exit_code,first_purchase_s,' ||
  { echo "unexpected header"; head -1 "$out"; exit 1; }
# The value column holds each value once, and each run exited cleanly.
cut -d, -f3,4 "$out" | tail -n +2 | sort | tr '\n' ' ' | grep -qx '25,0 400,0 ' ||
  { echo "unexpected rows"; cat "$out"; exit 1; }
