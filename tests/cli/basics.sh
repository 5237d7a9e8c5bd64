#!/usr/bin/env bash
# --help, --version, a conversion round trip, and a clean failure.
set -euo pipefail
cli=$1 out=$3
rm -rf "$out" && mkdir -p "$out"

# Through files: grep -q stops reading at its first match, and the program
# writing on into the closed pipe would fail the pipeline.
"$cli" --help >"$out/help"
grep -q "dotsmith-cli" "$out/help"
"$cli" --version >"$out/version"
grep -Eq '^dotsmith-cli [0-9]+\.[0-9]+\.[0-9]+$' "$out/version"

printf 'P6\n2 1\n255\n\xff\x00\x00\x00\x00\xff' >"$out/in.ppm"
"$cli" convert "$out/in.ppm" "$out/a.bmp"
"$cli" convert "$out/a.bmp" "$out/b.ppm"
cmp "$out/in.ppm" "$out/b.ppm"

if "$cli" convert "$out/missing.bmp" "$out/c.bmp" 2>"$out/err"; then exit 1; fi
grep -q 'missing.bmp' "$out/err"
[[ ! -e "$out/c.bmp" ]]
if "$cli" frobnicate 2>/dev/null; then exit 1; fi

# Replay: a message the window would show goes to stderr and the replay goes
# on; a seed repeats a texture; a figure property out of bounds names itself
# and writes nothing.
printf 'new 300 200\nset Shape spiro\ndrag 200 100 230 100\nset Shape line\ndrag 0 0 50 50\n' >"$out/spiro.txt"
"$cli" replay "$out/spiro.txt" "$out/spiro.bmp" 2>"$out/err"
grep -qx 'message: image must be square for spirographs' "$out/err"
[[ -s "$out/spiro.bmp" ]]
printf 'new 64 48\nset seed 7\nset Shape blurrects\npen color 0x2050C0\ndrag 2 2 9 7\n' >"$out/tex.txt"
"$cli" replay "$out/tex.txt" "$out/tex1.bmp"
"$cli" replay "$out/tex.txt" "$out/tex2.bmp"
cmp "$out/tex1.bmp" "$out/tex2.bmp"
printf 'set Shape spiral\nset spirals 100000000\ndrag 10 10 90 90\n' >"$out/spiral.txt"
if "$cli" replay "$out/spiral.txt" "$out/spiral.bmp" 2>"$out/err"; then exit 1; fi
grep -q 'line 2: spirals must be from 0 to 1000' "$out/err"
[[ ! -e "$out/spiral.bmp" ]]
# The airbrush's clock moves only by the script's waits: the move after
# 101 ms sprays, the one 100 ms after that does not.
printf 'new 40 20\nset AirBrush.Shape absSquare\nset AirBrush.Size 10\nset AirBrush.Intensity 100\nset Shape airbrush\ndown left 0 0\nwait 101\nmove 10 10\nwait 100\nmove 30 10\nup left 30 10\n' >"$out/air.txt"
printf 'new 40 20\nbrush color 0x000000\nset Shape rectangle\ndrag 5 5 15 15\n' >"$out/square.txt"
"$cli" replay "$out/air.txt" "$out/air.ppm"
"$cli" replay "$out/square.txt" "$out/square.ppm"
cmp "$out/air.ppm" "$out/square.ppm"
printf 'wait soon\n' >"$out/wait.txt"
if "$cli" replay "$out/wait.txt" "$out/wait.ppm" 2>"$out/err"; then exit 1; fi
grep -q 'line 1: "soon" is not a whole number' "$out/err"
echo ok
