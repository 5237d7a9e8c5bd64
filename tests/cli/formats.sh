#!/usr/bin/env bash
# info names the reader and the size; convert reads any registered format
# and writes BMP, GIF or PNG; failures leave no output file.
set -euo pipefail
cli=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out"

"$cli" info "$data/formats/pattern.psd" >"$out/info"
grep -qx 'reader: Photoshop images' "$out/info"
grep -qx 'size: 8 x 6' "$out/info"
"$cli" info "$data/formats/pattern.gif" | grep -qx 'reader: GIF Bitmap'
"$cli" info "$data/formats/png-named.tga" | grep -qx 'reader: Portable network graphic images'

# Each of these converts to each writer's format and back to the same pixels.
for source in pattern.tga pattern.pcx pattern.sgi pattern.jpg pattern.eps; do
  "$cli" convert "$data/formats/$source" "$out/ref.ppm"
  for ext in bmp gif png; do
    "$cli" convert "$data/formats/$source" "$out/copy.$ext"
    "$cli" convert "$out/copy.$ext" "$out/back.ppm"
    cmp "$out/ref.ppm" "$out/back.ppm"
  done
done
head -c 6 "$out/copy.gif" | grep -q GIF89a

if "$cli" convert "$data/formats/pattern.pal" "$out/x.png" 2>"$out/err"; then exit 1; fi
grep -q 'Unknown picture file extension (.pal)' "$out/err"
[[ ! -e "$out/x.png" ]]
if "$cli" info "$data/bad/palette-length.png" 2>"$out/err"; then exit 1; fi
grep -q 'Palette in PNG file is invalid' "$out/err"
if "$cli" convert "$data/formats/pattern.png" "$out/y.jpg" 2>/dev/null; then exit 1; fi
[[ ! -e "$out/y.jpg" ]]
if "$cli" info "$data/formats" 2>"$out/err"; then exit 1; fi
grep -q 'Is a directory' "$out/err"
echo ok
