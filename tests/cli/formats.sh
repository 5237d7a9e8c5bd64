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

# A picture of every registered format, and GIF, converts to each writer's
# format and back to the same pixels (the Photo CD one has too many colours
# for GIF to keep).
for source in pattern.bmp pattern-alpha.ico pattern.wmf pattern.emf pattern.jpg pattern.tga pattern.tif \
  pattern.eps pattern.pcx pattern.rla pattern.sgi pattern.psd pattern.ppm pattern.cel pattern.pcd \
  pattern.cut pattern.psp pattern.png pattern.gif; do
  "$cli" info "$data/formats/$source" | grep -q '^size: '
  "$cli" convert "$data/formats/$source" "$out/ref.ppm"
  for ext in bmp gif png; do
    [[ $source == *.pcd && $ext == gif ]] && continue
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
