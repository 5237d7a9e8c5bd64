#!/usr/bin/env bash
# The README's recipe for spreading a folder over several machines with GNU
# parallel, run as the README writes it but with this machine (":") as the
# only one: every photo of the folder comes back converted.
set -euo pipefail
cli=$1 data=$2 out=$3
rm -rf "$out" && mkdir -p "$out/photos"
readme=$data/../../README.md

# The recipe: the lines from "parallel --will-cite" to the first that does
# not end in a backslash.
recipe=$(awk '/^ *parallel --will-cite/ { on = 1 } on { print; if (!/\\$/) exit }' "$readme")
[[ $recipe == *--sshlogin* && $recipe == *--transferfile* && $recipe == *--return* ]]
recipe=$(sed 's/--sshlogin [^ ]*/--sshlogin :/' <<<"$recipe")

for name in a b c d; do cp "$data/formats/pattern.jpg" "$out/photos/$name.jpg"; done
(
  cd "$out/photos"
  PATH=$(dirname "$(realpath "$cli")"):$PATH
  eval "$recipe" 2>"$out/stderr" || { cat "$out/stderr" >&2; exit 1; }
)
"$cli" convert "$data/formats/pattern.jpg" "$out/expected.png"
for name in a b c d; do cmp "$out/expected.png" "$out/photos/$name.png"; done
[[ $(ls "$out/photos" | wc -l) == 8 ]]
echo ok
