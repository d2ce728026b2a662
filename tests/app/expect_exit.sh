#!/usr/bin/env bash
# Runs a command and passes when it exits with the expected code and its error
# output contains the expected text:  expect_exit.sh CODE TEXT command args...
expected_code="$1"; expected_text="$2"; shift 2
output="$("$@" 2>&1)"; code=$?
if [ "$code" -ne "$expected_code" ]; then
  echo "expected exit code $expected_code, got $code"; echo "$output"; exit 1
fi
if ! grep -qF -- "$expected_text" <<<"$output"; then
  echo "output lacks: $expected_text"; echo "$output"; exit 1
fi
