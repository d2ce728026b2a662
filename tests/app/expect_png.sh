#!/usr/bin/env bash
# Runs a command that should write a PNG and checks the file the way a viewer would
# start reading it: the PNG signature and the picture size in its header.
#   expect_png.sh FILE WIDTH HEIGHT command args...
file="$1"; width="$2"; height="$3"; shift 3
rm -f "$file"
output="$("$@" 2>&1)"; code=$?
if [ "$code" -ne 0 ]; then echo "exit code $code"; echo "$output"; exit 1; fi
if [ ! -s "$file" ]; then echo "no picture at $file"; echo "$output"; exit 1; fi
signature="$(od -An -tx1 -N8 "$file" | tr -d ' \n')"
if [ "$signature" != "89504e470d0a1a0a" ]; then echo "$file is not a PNG ($signature)"; exit 1; fi
# Width and height are big-endian words at bytes 16 and 20 of the file (the IHDR chunk).
read -r w h <<<"$(od -An -tu1 -j16 -N8 "$file" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')"
if [ "$w" != "$width" ] || [ "$h" != "$height" ]; then echo "picture is ${w}x${h}, expected ${width}x${height}"; exit 1; fi
echo "$output"
