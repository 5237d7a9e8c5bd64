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
