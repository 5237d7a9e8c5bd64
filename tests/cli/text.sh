#!/usr/bin/env bash
# text: captions on one picture and on many, placed by gravity and margin,
# and a font that is not installed refused with the names of close ones.
set -euo pipefail
cli=$1 out=$3
rm -rf "$out" && mkdir -p "$out/in"

# ink FILE: the bounding box "left top right bottom" of its non-white pixels.
ink() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
parts = data.split(maxsplit=4)
w, h, pixels = int(parts[1]), int(parts[2]), parts[4]
xs, ys = [], []
for y in range(h):
    for x in range(w):
        if pixels[(y * w + x) * 3:(y * w + x) * 3 + 3] != b'\xff\xff\xff':
            xs.append(x); ys.append(y)
print(min(xs), min(ys), max(xs) + 1, max(ys) + 1)
PY
}

printf 'P6\n160 90\n255\n' >"$out/in/a.ppm"
head -c $((160 * 90 * 3)) /dev/zero | tr '\0' '\377' >>"$out/in/a.ppm"
cp "$out/in/a.ppm" "$out/in/b.ppm"

"$cli" text "Hi" "$out/in/a.ppm" "$out/north-west.ppm" --size 30 --margin 5
read -r left top right bottom <<<"$(ink "$out/north-west.ppm")"
(( left >= 5 && left <= 9 && top >= 5 && top <= 16 )) || { echo "north-west text at $left $top" >&2; exit 1; }

"$cli" text "Hi" "$out/in/a.ppm" "$out/south-east.ppm" --size 30 --gravity south-east --margin 5
read -r left top right bottom <<<"$(ink "$out/south-east.ppm")"
(( right <= 155 && right >= 148 && bottom <= 85 && bottom >= 70 )) || { echo "south-east text ends at $right $bottom" >&2; exit 1; }

# A box fills the layout box and its margin; crisp letters have one colour.
"$cli" text "Hi" "$out/in/a.ppm" "$out/boxed.ppm" --at 20,20 --box black --colour white --no-antialias
python3 - "$out/boxed.ppm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
pixels = data.split(maxsplit=4)[4]
colours = {pixels[i:i + 3] for i in range(0, len(pixels), 3)}
assert colours == {b'\xff\xff\xff', b'\x00\x00\x00'}, colours
PY

# Many files at once, as every picture command.
"$cli" text "©" "$out"/in/*.ppm --out-dir "$out/many" --gravity centre --quiet
for f in a b; do ink "$out/many/$f.ppm" >/dev/null; done

# Refusals: an unknown font names the close ones; a bad gravity; nothing written.
if "$cli" text "x" "$out/in/a.ppm" "$out/never.ppm" --font "DejaVu Sanz" 2>"$out/err"; then exit 1; fi
grep -q 'There is no font named "DejaVu Sanz". Fonts that match: .*DejaVu Sans' "$out/err"
if "$cli" text "x" "$out/in/a.ppm" "$out/never.ppm" --gravity up 2>"$out/err"; then exit 1; fi
grep -q -- '--gravity is one of north-west' "$out/err"
[[ ! -e $out/never.ppm ]]
echo ok
