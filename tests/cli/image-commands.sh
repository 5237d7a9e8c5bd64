#!/usr/bin/env bash
# flip, rotate, resize, stretch, crop and autocrop on pictures small enough to write out:
# each case gives the picture's pixels row by row, A to F standing for six
# colours of a 3 x 2 picture
#   A B C
#   D E F
# W for white and R for red.
set -euo pipefail
cli=$1 out=$3
rm -rf "$out" && mkdir -p "$out"

declare -A colour=([A]='\x10\x20\x30' [B]='\x40\x50\x60' [C]='\x70\x80\x90' [D]='\xa0\xb0\xc0'
  [E]='\xd0\xe0\xf0' [F]='\x01\x02\x03' [W]='\xff\xff\xff' [R]='\xff\x00\x00')

# ppm WIDTH HEIGHT "ROW ROW ...": a binary PPM of those pixels.
ppm() {
  local pixels=${3// /}
  printf 'P6\n%d %d\n255\n' "$1" "$2"
  for ((i = 0; i < ${#pixels}; i++)); do printf "${colour[${pixels:i:1}]}"; done
}

ppm 3 2 "ABC DEF" >"$out/in.ppm"
ppm 1 1 "A" >"$out/dot.ppm"
ppm 4 3 "WWWW WABW WWWW" >"$out/framed.ppm"

# command words | input | expected width, height and rows
cases=(
  "flip horizontal|in|3 2 DEF ABC"   # about the horizontal centre line
  "flip vertical|in|3 2 CBA FED"
  "rotate 90|in|2 3 CF BE AD"        # a quarter turn to the left
  "rotate 180|in|3 2 FED CBA"
  "rotate 270|in|2 3 DA EB FC"       # a quarter turn to the right
  "resize 4x3|in|4 3 ABCW DEFW WWWW" # new area white, as in a new window
  "resize 2x1|in|2 1 AB"
  "resize 4x3 --fill red|in|4 3 ABCR DEFR RRRR"
  "resize 4x2 --fill #102030|in|4 2 ABCA DEFA"        # as on the web
  "resize 3x3 --fill 0x302010|in|3 3 ABC DEF AAA"     # as replay scripts write colours
  "resize 4x2 --fill White|in|4 2 ABCW DEFW"
  "stretch 6x2|in|6 2 AABBCC DDEEFF"
  "stretch 3x4|in|3 4 ABC ABC DEF DEF"
  "rotate 90|dot|1 1 A"
  "flip vertical|dot|1 1 A"
  "crop 1 0 2 2|in|2 2 BC EF"
  "crop 2 1 5 5|in|1 1 F"            # what of the area lies inside
  "autocrop|framed|2 1 AB"           # the top-left pixel's colour
  "autocrop --colour #102030|in|3 2 ABC DEF"
  "autocrop --colour white --fuzz 0|framed|2 1 AB"
)
for case in "${cases[@]}"; do
  IFS='|' read -r words input expected <<<"$case"
  read -r width height rows <<<"$expected"
  read -r -a command <<<"$words"
  "$cli" "${command[@]}" "$out/$input.ppm" "$out/result.ppm"
  ppm "$width" "$height" "$rows" >"$out/expected.ppm"
  cmp "$out/expected.ppm" "$out/result.ppm" || { echo "wrong result of: $words on $input" >&2; exit 1; }
done

# The help names the flips and angles as the window does.
"$cli" --help >"$out/help"
grep -q 'quarter turn to the left' "$out/help"
grep -q 'about its horizontal centre line' "$out/help"

# Words that are not a direction, an angle or a size are refused with the
# choices, and nothing is written.
for words in "flip diagonal" "rotate 45" "resize 0x3" "stretch big" "resize 4x3 --fill pinkish" \
  "resize 4x3 --fill #12345" "resize 4x3 --fill 0x1000000" "crop 5 5 1 1" "crop 0 0 0 1" "crop -1 0 2 2" \
  "autocrop --fuzz 256"; do
  read -r -a command <<<"$words"
  if "$cli" "${command[@]}" "$out/in.ppm" "$out/never.ppm" 2>"$out/err"; then exit 1; fi
  [[ ! -e $out/never.ppm ]]
done
if "$cli" rotate 45 "$out/in.ppm" "$out/never.ppm" 2>"$out/err"; then exit 1; fi
grep -q 'the angle is one of 90, 180, 270, not "45"' "$out/err"
if "$cli" resize 4x3 --fill pinkish "$out/in.ppm" "$out/never.ppm" 2>"$out/err"; then exit 1; fi
grep -q -- '--fill expects a colour such as #FF8000, 0x0080FF or red, not "pinkish"' "$out/err"
echo ok
