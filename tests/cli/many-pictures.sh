#!/usr/bin/env bash
# The many-file form of the picture commands: a damaged file among good ones,
# outputs that would overwrite inputs, the formats chosen for the outputs,
# and the same files whatever the number of jobs.
set -euo pipefail
cli=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out/in"

# Six generated pictures of a few formats and sizes, and a damaged one.
formula=3
for name in a.png b.bmp c.ppm d.png e.gif f.png; do
  "$cli" backdrop $((20 + formula))x$((11 + formula)) "$out/in/$name" --red $formula --green $((formula + 7)) --blue 2
  formula=$((formula + 5))
done
cp "$data/bad/palette-length.png" "$out/in/damaged.png"

# The damaged file fails with its name and reason, the others are written as
# the single-file form writes them, and the summary and status say so.
status=0
"$cli" convert "$out"/in/* --out-dir "$out/ppm" --to ppm --jobs 2 >"$out/stdout" 2>"$out/stderr" || status=$?
((status == 1))
grep -q 'damaged.png: ' "$out/stderr"
[[ $(wc -l <"$out/stderr") == 1 ]]
grep -qx '6 done, 1 failed' "$out/stdout"
[[ ! -e $out/ppm/damaged.ppm ]]
for name in a b c d e f; do
  "$cli" convert "$out"/in/$name.* "$out/single.ppm"
  cmp "$out/single.ppm" "$out/ppm/$name.ppm"
done

# Without --to each keeps its format, or becomes PNG where that one is not
# written; --quiet leaves stdout empty, and off a terminal only errors reach
# stderr.
"$cli" flip vertical "$out/in/b.bmp" "$out/in/c.ppm" "$data/formats/pattern.pcx" --out-dir "$out/own" --quiet \
  >"$out/stdout" 2>"$out/stderr"
[[ ! -s $out/stdout && ! -s $out/stderr ]]
[[ -f $out/own/b.bmp && -f $out/own/c.ppm && -f $out/own/pattern.png ]]

# An output that would overwrite an input is refused before anything is
# written, as are two inputs that would be written to one file.
cp "$out/in/a.png" "$out/keep.png"
if "$cli" rotate 90 "$out/in/b.bmp" "$out/in/a.png" --out-dir "$out/in" 2>"$out/stderr"; then exit 1; fi
grep -q 'would overwrite the input' "$out/stderr"
cmp "$out/keep.png" "$out/in/a.png"
mkdir "$out/other" && cp "$out/in/b.bmp" "$out/other/a.bmp"
if "$cli" convert "$out/in/a.png" "$out/other/a.bmp" --out-dir "$out/clash" --to gif 2>"$out/stderr"; then exit 1; fi
grep -q 'would both be written to' "$out/stderr"
[[ ! -e $out/clash ]]

# --in-place replaces the inputs with what the single-file form writes.
mkdir "$out/place"
cp "$out/in/a.png" "$out/in/b.bmp" "$out/place/"
"$cli" rotate 90 "$out/in/a.png" "$out/rotated-a.png"
"$cli" rotate 90 "$out/in/b.bmp" "$out/rotated-b.bmp"
"$cli" rotate 90 "$out/place/a.png" "$out/place/b.bmp" --in-place >/dev/null
cmp "$out/rotated-a.png" "$out/place/a.png"
cmp "$out/rotated-b.bmp" "$out/place/b.bmp"
[[ $(ls "$out/place" | wc -l) == 2 ]]

# One job or four: the same files, even from an effect that draws random
# numbers, and each as the single-file form writes it.
for command in "effect Noise/Color --ebar 120" "resample Lanczos3 17x9" "stretch 40x7"; do
  read -r -a words <<<"$command"
  rm -rf "$out/one" "$out/four"
  "$cli" "${words[@]}" "$out"/in/[a-f].* --out-dir "$out/one" --to ppm --jobs 1 >/dev/null
  "$cli" "${words[@]}" "$out"/in/[a-f].* --out-dir "$out/four" --to ppm --jobs 4 >/dev/null
  "$cli" "${words[@]}" "$out/in/e.gif" "$out/single.ppm"
  cmp "$out/single.ppm" "$out/one/e.ppm"
  for name in a b c d e f; do cmp "$out/one/$name.ppm" "$out/four/$name.ppm"; done
done

# A name holding a terminal escape, a newline and a backslash is shown with
# visible escapes in the failure line, never as the raw bytes, and so is a
# name that is no UTF-8.
mkdir "$out/names"
escape=$'\e[31mred\e[0m' newline=$'one\ntwo' latin=$'caf\xe9'
cp "$data/bad/palette-length.png" "$out/names/$escape.png"
cp "$data/bad/palette-length.png" "$out/names/$newline"'\x.png'
cp "$data/bad/palette-length.png" "$out/names/$latin.png"
status=0
"$cli" convert "$out"/names/* --out-dir "$out/named" --to bmp --jobs 1 2>"$out/stderr" >/dev/null || status=$?
((status == 1))
[[ $(wc -l <"$out/stderr") == 3 ]]
if grep -q $'\e' "$out/stderr"; then exit 1; fi
grep -qF '\x1b[31mred\x1b[0m.png: ' "$out/stderr"
grep -qF 'one\ntwo\\x.png: ' "$out/stderr"
grep -qF 'caf\xe9.png: ' "$out/stderr"

# Mistakes in the command line itself.
for words in "convert $out/in/a.png" "convert $out/in/a.png --out-dir $out/x --in-place" \
  "convert $out/in/a.png --out-dir $out/x --to pal" "convert $out/in/a.png --out-dir $out/x --jobs 0" \
  "convert $out/in/a.png $out/y.png --to bmp"; do
  read -r -a command <<<"$words"
  status=0
  "$cli" "${command[@]}" 2>/dev/null || status=$?
  ((status == 2)) || { echo "not refused: $words" >&2; exit 1; }
done
echo ok
