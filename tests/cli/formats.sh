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

# info reads only the start of a file whose header is there: a 64 GiB sparse
# file behind a PNG header answers at once. A FIFO is refused, not waited on
# (timeout only guards the run against the hang).
cp "$data/formats/pattern.png" "$out/huge.png"
truncate -s 64G "$out/huge.png"
"$cli" info "$out/huge.png" | grep -qx 'size: 8 x 6'
rm -f "$out/huge.png"
mkfifo "$out/fifo.png"
if timeout 20 "$cli" info "$out/fifo.png" 2>"$out/err"; then exit 1; fi
grep -q 'not a regular file' "$out/err"
if timeout 20 "$cli" convert "$out/fifo.png" "$out/z.png" 2>"$out/err"; then exit 1; fi
grep -q 'not a regular file' "$out/err"
[[ ! -e "$out/z.png" ]]

# Tiny files declaring vast pictures fail before the reader takes memory for
# pixels their data cannot back: a TIFF of 1793 x 65535 in one strip with a
# codec of unknown reach, and a GIF whose 1 x 1 frame lies at (12000, 12000)
# off its 1 x 1 screen, its data cut short. The peak memory of each run is
# measured, not its time.
python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
entries = [(256, 4, 1, 1793), (257, 4, 1, 65535), (258, 3, 1, 8), (259, 3, 1, 50000), (262, 3, 1, 1),
           (273, 4, 1, 8 + 2 + 12 * 9 + 4), (277, 3, 1, 1), (278, 4, 1, 65535), (279, 4, 1, 16)]
ifd = struct.pack('<H', len(entries)) + b''.join(struct.pack('<HHII', *e) for e in entries) + struct.pack('<I', 0)
open(out + '/vast.tif', 'wb').write(b'II*\0' + struct.pack('<I', 8) + ifd + bytes(range(16)))
gif = (b'GIF89a' + struct.pack('<HHBBB', 1, 1, 0x80, 0, 0) + b'\0\0\0\xff\xff\xff' +
       b',' + struct.pack('<HHHHB', 12000, 12000, 1, 1, 0) + b'\x02\x00;')
open(out + '/far.gif', 'wb').write(gif)
PY
for file in vast.tif far.gif; do
  python3 - "$cli" "$out/$file" "$out/never.png" <<'PY'
import resource, subprocess, sys
run = subprocess.run(sys.argv[1:2] + ['convert'] + sys.argv[2:], stderr=subprocess.PIPE, text=True)
peak_mib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
assert run.returncode != 0 and 'Cannot load image' in run.stderr, run.stderr
assert peak_mib < 150, f'{sys.argv[2]}: {peak_mib} MiB'
PY
  [[ ! -e "$out/never.png" ]]
done
echo ok
