#!/usr/bin/env bash
# dotsmith-cli adjust: every adjustment runs on the photo with the settings
# of its dialog, many pictures at once, and bad values are refused with a
# message before anything is written.
set -euo pipefail
cli=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
photo=$data/scene-127.ppm

size_of() { head -c 20 "$1" | sed -n 2p; }
fails() { if "$@" 2>"$out/err"; then echo "expected a failure: $*" >&2; exit 1; fi; }
differs() { if cmp -s "$1" "$2"; then echo "no change: $2" >&2; exit 1; fi; }

"$cli" convert "$photo" "$out/photo.ppm"
for name in levels auto-level curves hsl brightness-contrast invert greyscale sepia sharpen; do
  "$cli" adjust "$name" "$photo" "$out/$name.ppm"
  [[ $(size_of "$out/$name.ppm") == "127 127" ]]
done
# The initial values of the dialogs change nothing.
for name in levels curves hsl brightness-contrast; do cmp "$out/photo.ppm" "$out/$name.ppm"; done
for name in auto-level invert greyscale sepia sharpen; do differs "$out/photo.ppm" "$out/$name.ppm"; done
# Inverting twice gives the photo back.
"$cli" adjust invert "$out/invert.ppm" "$out/twice.ppm"
cmp "$out/photo.ppm" "$out/twice.ppm"

# The settings as the dialogs name them.
"$cli" adjust levels "$photo" "$out/levels2.ppm" --black 10 --white 240 --gamma 1.2
differs "$out/photo.ppm" "$out/levels2.ppm"
"$cli" adjust levels "$photo" "$out/red.ppm" --channel red --out-black 40
differs "$out/levels2.ppm" "$out/red.ppm"
"$cli" adjust curves --points 0,0:64,40:192,220:255,255 "$photo" "$out/curves2.ppm"
differs "$out/photo.ppm" "$out/curves2.ppm"
"$cli" adjust hsl "$photo" "$out/hsl2.ppm" --hue 30 --saturation -20
"$cli" adjust hsl "$photo" "$out/colourise.ppm" --hue 30 --colourise
differs "$out/hsl2.ppm" "$out/colourise.ppm"
"$cli" adjust sharpen "$photo" "$out/sharpen2.ppm" --radius 1.5 --amount 0.8 --threshold 3
differs "$out/sharpen.ppm" "$out/sharpen2.ppm"
# A hue turned by half a turn either way is the same.
"$cli" adjust hsl "$photo" "$out/plus.ppm" --hue 180
"$cli" adjust hsl "$photo" "$out/minus.ppm" --hue -180
cmp "$out/plus.ppm" "$out/minus.ppm"

# Many pictures, as the other picture commands take them.
cp "$photo" "$out/a.ppm" && cp "$photo" "$out/b.ppm"
"$cli" adjust greyscale "$out/a.ppm" "$out/b.ppm" --out-dir "$out/grey" --to png --quiet
"$cli" convert "$out/grey/a.png" "$out/grey-a.ppm"
cmp "$out/greyscale.ppm" "$out/grey-a.ppm"
[[ -f $out/grey/b.png ]]
"$cli" adjust invert "$out/a.ppm" "$out/b.ppm" --in-place --quiet
cmp "$out/invert.ppm" "$out/a.ppm"
cmp "$out/invert.ppm" "$out/b.ppm"

# Bad values: a clear message, status 2 and no file.
fails "$cli" adjust levels "$photo" "$out/bad.ppm" --gamma 0
grep -q -- '--gamma must lie between 0.1 and 10, not 0' "$out/err"
fails "$cli" adjust levels "$photo" "$out/bad.ppm" --black 200 --white 100
grep -q 'the input black (200) must not lie above the input white (100)' "$out/err"
fails "$cli" adjust curves "$photo" "$out/bad.ppm" --points 0,0:300,255
grep -q 'a curve point is written x,y with both whole numbers from 0 to 255, not "300,255"' "$out/err"
fails "$cli" adjust curves "$photo" "$out/bad.ppm" --points 10,0:10,255
grep -q 'two curve points share the input 10' "$out/err"
fails "$cli" adjust levels "$photo" "$out/bad.ppm" --channel alpha
grep -q -- '--channel is rgb, red, green or blue, not "alpha"' "$out/err"
fails "$cli" adjust hsl "$photo" "$out/bad.ppm" --saturation lots
grep -q -- '--saturation expects a number from -100 to 100' "$out/err"
fails "$cli" adjust levels "$photo" "$out/bad.ppm" --hue 10
grep -q 'unknown option --hue' "$out/err"
fails "$cli" adjust blur "$photo" "$out/bad.ppm"
grep -q 'no adjustment is called "blur"; choose one of levels, auto-level, curves' "$out/err"
fails "$cli" adjust
[[ ! -e $out/bad.ppm ]]
set +e
"$cli" adjust levels "$photo" "$out/bad.ppm" --gamma 0 2>/dev/null
[[ $? == 2 ]] || { echo "a bad value should give status 2" >&2; exit 1; }
set -e

# Help and completion read the same table.
"$cli" --help >"$out/help"
grep -q '^Adjustments:' "$out/help"
grep -q -- '--gamma N' "$out/help"
"$cli" --complete adjust >"$out/offered"
grep -qx sepia "$out/offered" && grep -qx brightness-contrast "$out/offered"
"$cli" --complete adjust levels >"$out/offered"
grep -qx -- --gamma "$out/offered" && grep -qx -- --out-dir "$out/offered"
if grep -q -- '--[A-Z]' "$out/offered"; then echo "a placeholder offered as an option" >&2; exit 1; fi
"$cli" --complete adjust levels --channel >"$out/offered"
grep -qx red "$out/offered"
"$cli" --complete adjust hsl --colourise >"$out/offered"
grep -qx :files "$out/offered"
echo ok
