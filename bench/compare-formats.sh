#!/usr/bin/env bash
# Times whole commands of dotsmith-cli beside libvips, Pillow and ImageMagick
# on one 4000 x 3000 photo-like picture, each job in one hyperfine run so that
# the tools meet the same machine: loads (JPEG, WebP, PNG), PNG saves, a PPM
# copy and a Mitchell halving; then our JPEG load of a photo that its EXIF
# orientation turns beside that of the same photo stored upright. Prints the
# medians with the sizes of the PNG files written, then the peak memory of
# each of our converts.
#
#   scripts/install-deps build bench && bench/compare-formats.sh
#
# RUNS (default 5) and BUILD (default build/bench, an optimised build) can be
# set in the environment. Pillow runs under Debian's python3 (python3-pil), its
# times with Python's start and import of Pillow (about 0.1 s).
# Hold the shared build lock while it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}
build=${BUILD:-build/bench}
cli=$build/src/cli/dotsmith-cli
magick=/usr/bin/convert
work=$build/formats
mkdir -p "$work"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOTSMITH_TESTS=OFF -DDOTSMITH_UI=OFF \
  -DDOTSMITH_BENCH=ON >/dev/null
cmake --build "$build" --target dotsmith-cli >/dev/null

# A generated picture (fractal plasma, blurred a little like a lens would),
# never a sample file from elsewhere.
if [[ ! -e $work/photo.png ]]; then
  $magick -seed 7 -size 4000x3000 plasma:fractal -blur 0x2 -depth 8 "$work/photo.ppm"
  $magick "$work/photo.ppm" -quality 90 "$work/photo.jpg"
  $magick "$work/photo.ppm" "$work/photo.png"
fi
# The photo as WebP at quality 80 (libvips' default), and the JPEG again
# with an EXIF orientation that asks for a quarter turn, as a phone writes it.
[[ -e $work/photo.webp ]] || vips copy "$work/photo.ppm" "$work/photo.webp[Q=80]"
if [[ ! -e $work/photo-turned.jpg ]]; then
  /usr/bin/python3 - "$work/photo.jpg" "$work/photo-turned.jpg" <<'PY'
import struct, sys
jpeg = open(sys.argv[1], "rb").read()
# A big-endian TIFF directory holding one entry: orientation 6, a short.
exif = b"Exif\0\0MM\0\x2a\0\0\0\x08\0\x01" + b"\x01\x12\0\x03\0\0\0\x01\0\x06\0\0" + b"\0\0\0\0"
open(sys.argv[2], "wb").write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(exif) + 2) + exif + jpeg[2:])
PY
fi

pillow() { echo "/usr/bin/python3 -c \"from PIL import Image; $1\""; }

# One job: its name, the input, the output's extension, then the four commands
# (ours, libvips, Pillow, ImageMagick) with IN and OUT standing for the files.
job() {
  local name=$1 from=$2 to=$3
  shift 3
  local tools=(dotsmith libvips Pillow ImageMagick) args=() i=0
  for command in "$@"; do
    local out=$work/${tools[$i]}-$name.$to
    command=${command//IN/$work/photo.$from}
    args+=(-n "${tools[$i]}" "${command//OUT/$out}")
    i=$((i + 1))
  done
  hyperfine --style none --warmup 1 --runs "$runs" --export-json "$work/$name.json" "${args[@]}" >/dev/null
  echo "$name" >>"$work/jobs"
}

rm -f "$work/jobs"
job jpeg-load jpg ppm "$cli convert IN OUT" "vips copy IN OUT" "$(pillow "Image.open('IN').save('OUT')")" \
  "$magick IN OUT"
job webp-load webp ppm "$cli convert IN OUT" "vips copy IN OUT" "$(pillow "Image.open('IN').save('OUT')")" \
  "$magick IN OUT"
job png-load png ppm "$cli convert IN OUT" "vips copy IN OUT" "$(pillow "Image.open('IN').save('OUT')")" \
  "$magick IN OUT"
job png-save ppm png "$cli convert IN OUT" "vips copy IN OUT" "$(pillow "Image.open('IN').save('OUT')")" \
  "$magick IN OUT"
job jpeg-to-png jpg png "$cli convert IN OUT" "vips copy IN OUT" "$(pillow "Image.open('IN').save('OUT')")" \
  "$magick IN OUT"
job ppm-copy ppm ppm "$cli convert IN OUT" "vips copy IN OUT" "$(pillow "Image.open('IN').save('OUT')")" \
  "$magick IN OUT"
job mitchell-half ppm ppm "$cli resample Mitchell 2000x1500 IN OUT" "vips resize IN OUT 0.5 --kernel mitchell" \
  "$(pillow "Image.open('IN').resize((2000, 1500), Image.BICUBIC).save('OUT')")" \
  "$magick IN -filter Mitchell -resize 2000x1500 OUT"

# Our own load of the same JPEG, stored as it shows and stored turned.
hyperfine --style none --warmup 1 --runs "$runs" --export-json "$work/turned.json" \
  -n upright "$cli convert $work/photo.jpg $work/upright.ppm" \
  -n turned "$cli convert $work/photo-turned.jpg $work/turned.ppm" >/dev/null

python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
tools = ["dotsmith", "libvips", "Pillow", "ImageMagick"]
print("Medians of whole commands, 4000 x 3000 photo; PNG sizes in MB beside the times.\n")
print("| job | " + " | ".join(tools) + " | dotsmith / fastest peer |")
print("|---" * (len(tools) + 2) + "|")
for name in open(os.path.join(work, "jobs")).read().split():
    results = {r["command"]: r["median"] for r in json.load(open(os.path.join(work, name + ".json")))["results"]}
    cells = []
    for tool in tools:
        cell = f"{results[tool]:.2f} s"
        png = os.path.join(work, f"{tool}-{name}.png")
        if os.path.exists(png):
            cell += f" ({os.path.getsize(png) / 1e6:.2f} MB)"
        cells.append(cell)
    fastest = min(results[t] for t in tools[1:])
    print(f"| {name} | " + " | ".join(cells) + f" | {results['dotsmith'] / fastest:.2f} |")

turned = {r["command"]: r for r in json.load(open(os.path.join(work, "turned.json")))["results"]}
print("\nJPEG load to PPM, stored upright and stored turned (EXIF orientation 6):")
for stat in ("median", "min"):
    upright, quarter = turned["upright"][stat], turned["turned"][stat]
    print(f"  {stat}: {upright:.3f} s upright, {quarter:.3f} s turned, {quarter / upright:.2f}x")
PY

picture=$((4000 * 3000 * 3))
echo
echo "Peak memory of dotsmith-cli (the decoded picture is $((picture / 1048576)) MiB):"
for pair in "jpg png" "png png" "ppm png" "ppm ppm" "jpg gif"; do
  read -r from to <<<"$pair"
  kib=$(/usr/bin/time -f %M "$cli" convert "$work/photo.$from" "$work/ours.$to" 2>&1 >/dev/null | tail -1)
  printf '  %s -> %s: %d MiB peak, the picture plus %.0f %%\n' "$from" "$to" $((kib / 1024)) \
    "$(echo "($kib * 1024 - $picture) * 100 / $picture" | bc -l)"
done
