#!/usr/bin/env bash
# dotsmith-cli backdrop: the initial parameters, presets lines against the
# separate options, and bad input that writes nothing.
set -euo pipefail
cli=$1 out=$3
rm -rf "$out" && mkdir -p "$out"

fails() { if "$@" 2>"$out/err"; then echo "expected a failure: $*" >&2; exit 1; fi; }
# The red, green and blue bytes of pixel X Y of a binary PPM with a 3-digit maxval header.
pixel() {
  local file=$1 x=$2 y=$3 width header
  width=$(head -c 20 "$file" | sed -n 2p | cut -d' ' -f1)
  header=$(head -n 3 "$file" | wc -c)
  tail -c +$((header + 1 + (y * width + x) * 3)) "$file" | head -c 3 | od -An -tu1 | xargs
}

"$cli" backdrop 40x30 "$out/initial.ppm"
[[ $(head -c 20 "$out/initial.ppm" | sed -n 2p) == "40 30" ]]
[[ $(pixel "$out/initial.ppm" 16 16) == "1 1 1" ]]
[[ $(pixel "$out/initial.ppm" 0 7) == "0 0 0" ]]
"$cli" backdrop 40x30 "$out/waves.ppm" --preset "Waves=0,0,0,0,0,0,255"
cmp "$out/initial.ppm" "$out/waves.ppm"

# The red controls drive the blue component: Outer on red, Inner on green and blue.
"$cli" backdrop 300x20 "$out/outer.ppm" --red Outer --green 17 --blue Inner
[[ $(pixel "$out/outer.ppm" 290 13) == "13 13 34" ]]
"$cli" backdrop 64x48 "$out/preset.ppm" --preset "Dusk=25,2,39,250,7,128,23"
"$cli" backdrop 64x48 "$out/options.ppm" --red InModOut --green Sub --blue 39 --r 250 --g 7 --b 128 --factor 23
cmp "$out/preset.ppm" "$out/options.ppm"
"$cli" backdrop 64x48 "$out/backdrop.png" --preset "Dusk=25,2,39,250,7,128,23"
"$cli" convert "$out/backdrop.png" "$out/from-png.ppm"
cmp "$out/preset.ppm" "$out/from-png.ppm"

fails "$cli" backdrop 40x30 "$out/six.ppm" --preset "Six=0,0,0,0,0,0"
grep -q 'Error in Presets: 6 values where seven are needed' "$out/err"
fails "$cli" backdrop 40x30 "$out/zero.ppm" --preset "Zero=0,0,0,0,0,0,0"
grep -q 'Error in Presets: the factor is 0' "$out/err"
fails "$cli" backdrop 40x30 "$out/past.ppm" --preset "Past=41,0,0,0,0,0,255"
fails "$cli" backdrop 40x30 "$out/factor.ppm" --factor 0
grep -q -- '--factor expects a whole number from 1 to 255' "$out/err"
fails "$cli" backdrop 40x30 "$out/formula.ppm" --green Cosine
fails "$cli" backdrop 40x30 "$out/offset.ppm" --r 256
fails "$cli" backdrop 40x30 "$out/both.ppm" --preset "Waves=0,0,0,0,0,0,255" --r 3
fails "$cli" backdrop 40x30 "$out/unknown.ppm" --alpha 3
fails "$cli" backdrop 0x30 "$out/empty.ppm"
fails "$cli" backdrop 100000x100000 "$out/huge.ppm"
fails "$cli" backdrop 40x30
for name in six zero past factor formula offset both unknown empty huge; do
  [[ ! -e "$out/$name.ppm" ]]
done
echo ok
