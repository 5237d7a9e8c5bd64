#!/usr/bin/env bash
# --help, --version, a conversion round trip, and a clean failure.
set -euo pipefail
cli=$1 out=$3
rm -rf "$out" && mkdir -p "$out"

"$cli" --help | grep -q "dotsmith-cli"
"$cli" --version | grep -Eq '^dotsmith-cli [0-9]+\.[0-9]+\.[0-9]+$'

printf 'P6\n2 1\n255\n\xff\x00\x00\x00\x00\xff' >"$out/in.ppm"
"$cli" convert "$out/in.ppm" "$out/a.bmp"
"$cli" convert "$out/a.bmp" "$out/b.ppm"
cmp "$out/in.ppm" "$out/b.ppm"

if "$cli" convert "$out/missing.bmp" "$out/c.bmp" 2>"$out/err"; then exit 1; fi
grep -q 'missing.bmp' "$out/err"
[[ ! -e "$out/c.bmp" ]]
if "$cli" frobnicate 2>/dev/null; then exit 1; fi
echo ok
