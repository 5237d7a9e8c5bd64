#!/usr/bin/env bash
# dotsmith-cli effect and resample on a photo-like scene: every effect runs,
# the sliders are checked, and failures write nothing.
set -euo pipefail
cli=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
photo=$data/scene-127.ppm

size_of() { head -c 20 "$1" | sed -n 2p; }
fails() { if "$@" 2>"$out/err"; then echo "expected a failure: $*" >&2; exit 1; fi; }

# Blend (52) mixes with the clipboard's bitmap: here the photo itself.
for number in $(seq 0 54); do
  "$cli" effect "$number" "$photo" "$out/effect-$number.ppm" --clipboard "$photo"
  [[ $(size_of "$out/effect-$number.ppm") == "127 127" ]]
done

# Contrast at its preset 0 and Split at amount 0 give the photo back.
"$cli" convert "$photo" "$out/photo.ppm"
cmp "$out/photo.ppm" "$out/effect-0.ppm"
"$cli" effect "Split/Round" "$photo" "$out/split.ppm" --ebar 0
cmp "$out/photo.ppm" "$out/split.ppm"
# A tree path names the same effect as its number; the sliders reach it.
"$cli" effect "Colors/Red" "$photo" "$out/red.ppm" --ebar 200 --extra 20
"$cli" effect 26 "$photo" "$out/red26.ppm" --extra 20 --ebar 200
cmp "$out/red.ppm" "$out/red26.ppm"
if cmp -s "$out/red.ppm" "$out/effect-26.ppm"; then echo "sliders ignored" >&2; exit 1; fi

# Blend without a clipboard bitmap, or with one of another size, shows nothing.
fails "$cli" effect Blend "$photo" "$out/blend.ppm"
grep -q 'showed no picture' "$out/err"
"$cli" resample Box 60x60 "$photo" "$out/small.ppm"
fails "$cli" effect Blend "$photo" "$out/blend.ppm" --clipboard "$out/small.ppm"
# Blend at 0 is the painting, at 100 the clipboard's bitmap.
"$cli" effect Blend "$photo" "$out/blend0.ppm" --clipboard "$out/effect-15.ppm" --ebar 0
cmp "$out/photo.ppm" "$out/blend0.ppm"
"$cli" effect Blend "$photo" "$out/blend100.ppm" --clipboard "$out/effect-15.ppm" --ebar 100
cmp "$out/effect-15.ppm" "$out/blend100.ppm"

# Ripple/Random seeds from the clock; --seed stands in for it, so a run repeats.
"$cli" effect Ripple/Random "$photo" "$out/random1.ppm" --ebar 9 --seed 42
"$cli" effect Ripple/Random "$photo" "$out/random2.ppm" --ebar 9 --seed 42
cmp "$out/random1.ppm" "$out/random2.ppm"
fails "$cli" effect Ripple/Random "$photo" "$out/seed.ppm" --seed -1

# A period, amount or factor of 0 is one the window never passes: a usage message.
fails "$cli" effect Wings/Deep "$photo" "$out/wings.ppm" --ebar 0
grep -q -- '--ebar must lie between 1 and 400' "$out/err"
fails "$cli" effect Twist "$photo" "$out/twist.ppm" --ebar 0
fails "$cli" effect Wave/Inference "$photo" "$out/wave.ppm" --extra 0
grep -q -- '--extra must lie between 1 and 300' "$out/err"
# Rotate by 0 and Shear by 0 give the photo back.
"$cli" effect Rotate "$photo" "$out/rotate0.ppm" --ebar 0
cmp "$out/photo.ppm" "$out/rotate0.ppm"
"$cli" effect Shear "$photo" "$out/shear0.ppm" --ebar 0
cmp "$out/photo.ppm" "$out/shear0.ppm"
fails "$cli" effect 0 "$photo" "$out/contrast.ppm" --ebar 101
grep -q -- '--ebar must lie between 0 and 100' "$out/err"
fails "$cli" effect Sharpen "$photo" "$out/sharpen.ppm"
fails "$cli" effect 0 "$out/missing.ppm" "$out/missing-out.ppm"
fails "$cli" effect 0 "$photo" "$out/cx.ppm" --cx 128
fails "$cli" effect 0 "$photo" "$out/extra.ppm" --extra nine
[[ ! -e "$out/wave.ppm" && ! -e "$out/contrast.ppm" && ! -e "$out/sharpen.ppm" && ! -e "$out/blend.ppm" ]]
[[ ! -e "$out/seed.ppm" && ! -e "$out/wings.ppm" && ! -e "$out/twist.ppm" ]]
[[ ! -e "$out/missing-out.ppm" && ! -e "$out/cx.ppm" && ! -e "$out/extra.ppm" ]]

for kernel in Box Triangle Hermite Bell B-Spline Lanczos3 Mitchell; do
  "$cli" resample "$kernel" 61x200 "$photo" "$out/resampled-$kernel.ppm"
  [[ $(size_of "$out/resampled-$kernel.ppm") == "61 200" ]]
done
"$cli" resample Box 127x127 "$photo" "$out/same.ppm"
cmp "$out/photo.ppm" "$out/same.ppm"
fails "$cli" resample Sinc 10x10 "$photo" "$out/sinc.ppm"
grep -q 'Mitchell' "$out/err"
fails "$cli" resample Box 0x10 "$photo" "$out/empty.ppm"
fails "$cli" resample Box 100000x100000 "$photo" "$out/huge.ppm"
[[ ! -e "$out/sinc.ppm" && ! -e "$out/empty.ppm" && ! -e "$out/huge.ppm" ]]
echo ok
