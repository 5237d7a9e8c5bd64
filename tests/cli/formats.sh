#!/usr/bin/env bash
# info names the reader and the size; convert reads any registered format
# and writes every format we write; failures leave no output file.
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
  for ext in bmp gif png tif; do
    [[ $source == *.pcd && $ext == gif ]] && continue
    "$cli" convert "$data/formats/$source" "$out/copy.$ext"
    "$cli" convert "$out/copy.$ext" "$out/back.ppm"
    cmp "$out/ref.ppm" "$out/back.ppm"
  done
done
head -c 6 "$out/copy.gif" | grep -q GIF89a

# Today's writers. TIFF and lossless WebP give a photo back exactly; JPEG,
# WebP and AVIF come close, closer at a higher quality in a larger file.
psnr() {
  python3 - "$1" "$2" <<'PY'
import math, sys
def pixels(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace(): at += 1
        start = at
        while not data[at:at + 1].isspace(): at += 1
        fields.append(data[start:at])
    return data[at + 1:]
a, b = pixels(sys.argv[1]), pixels(sys.argv[2])
assert len(a) == len(b), "sizes differ"
mse = sum((x - y) ** 2 for x, y in zip(a, b)) / len(a)
print(int(10 * math.log10(255 ** 2 / mse)) if mse else 99)
PY
}
scene=$data/scene-127.ppm
"$cli" convert "$scene" "$out/scene.ppm"
for written in "scene.tif" "scene.tiff" "scene.webp --lossless"; do
  read -r name option <<<"$written"
  "$cli" convert "$scene" "$out/$name" $option
  "$cli" convert "$out/$name" "$out/back.ppm"
  cmp "$out/scene.ppm" "$out/back.ppm"
done
for ext in jpg webp avif; do
  "$cli" convert "$scene" "$out/default.$ext"
  "$cli" convert "$scene" "$out/low.$ext" --quality 20
  "$cli" convert "$scene" "$out/high.$ext" --quality 95
  [[ $(stat -c %s "$out/low.$ext") -lt $(stat -c %s "$out/high.$ext") ]]
  for q in default low high; do "$cli" convert "$out/$q.$ext" "$out/$q.ppm"; done
  [[ $(psnr "$out/scene.ppm" "$out/default.ppm") -ge 30 ]]
  [[ $(( $(psnr "$out/scene.ppm" "$out/low.ppm") + 5 )) -lt $(psnr "$out/scene.ppm" "$out/high.ppm") ]]
done
head -c 3 "$out/default.jpg" | od -An -tx1 | grep -q 'ff d8 ff'
head -c 16 "$out/scene.webp" | grep -q 'WEBPVP8L'
head -c 16 "$out/default.webp" | grep -q 'WEBPVP8 '
head -c 12 "$out/default.avif" | grep -q 'ftypavif'
"$cli" convert "$scene" --out-dir "$out/many" --to webp --quality 50 --quiet
[[ -s "$out/many/scene-127.webp" ]]
"$cli" convert "$scene" "$out/fast.avif" --speed 10 --quality 50
if "$cli" convert "$scene" "$out/x.jpg" --lossless 2>"$out/err"; then exit 1; fi
grep -q 'JPEG files have no lossless mode' "$out/err"
if "$cli" convert "$scene" "$out/x.webp" --quality 101 2>"$out/err"; then exit 1; fi
grep -q 'quality must lie between 1 and 100' "$out/err"
if "$cli" convert "$scene" "$out/x.png" --quality 80 2>"$out/err"; then exit 1; fi
grep -q 'PNG files take no quality' "$out/err"
if "$cli" convert "$scene" "$out/x.avif" --quality high 2>"$out/err"; then exit 1; fi
grep -q -- '--quality expects a whole number' "$out/err"
[[ ! -e "$out/x.jpg" && ! -e "$out/x.webp" && ! -e "$out/x.png" && ! -e "$out/x.avif" ]]

if "$cli" convert "$data/formats/pattern.pal" "$out/x.png" 2>"$out/err"; then exit 1; fi
grep -q 'Unknown picture file extension (.pal)' "$out/err"
[[ ! -e "$out/x.png" ]]
if "$cli" info "$data/bad/palette-length.png" 2>"$out/err"; then exit 1; fi
grep -q 'Palette in PNG file is invalid' "$out/err"
if "$cli" convert "$data/formats/pattern.png" "$out/y.heic" 2>/dev/null; then exit 1; fi
[[ ! -e "$out/y.heic" ]]
if "$cli" info "$data/formats" 2>"$out/err"; then exit 1; fi
grep -q 'Is a directory' "$out/err"
echo ok
