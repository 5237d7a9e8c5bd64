#!/usr/bin/env bash
# The shell's completion: the words the program offers at each place of a
# command line, and the installed script that turns them into completions.
set -euo pipefail
cli=$1 out=$3
rm -rf "$out" && mkdir -p "$out"
script=$(dirname "$0")/../../src/cli/dotsmith-cli.bash-completion

# offers "TYPED WORDS" WORD...: each WORD is among those offered next.
offers() {
  local -a typed
  read -r -a typed <<<"$1"
  shift
  "$cli" --complete "${typed[@]}" >"$out/offered"
  for word in "$@"; do
    grep -qxF -- "$word" "$out/offered" || { echo "after \"${typed[*]}\": \"$word\" not offered" >&2; exit 1; }
  done
}
offers "" convert effect rotate stretch --help
offers "effect" "Blur/Gaussian Blur" "Wave/Extra" --ebar --out-dir --jobs --in-place
offers "effect Contrast a.png" :files --quiet --to
offers "resample" Lanczos3 Mitchell
offers "resample Box 10x10" :files
offers "rotate" 90 180 270
offers "flip" horizontal vertical
offers "resize 10x10 a.png b.png" --fill --out-dir
offers "resize 10x10 a.png b.png --fill" red white black
offers "convert a.png b.png --out-dir" :dirs
offers "convert a.png --to" png bmp gif ppm
"$cli" --complete backdrop 10x10 b.png --green >"$out/offered"
[[ $(wc -l <"$out/offered") == 41 && $(grep -c -e '^-' -e '^:' "$out/offered") == 0 ]]
offers "replay s.txt o.png --in" :files
# A flag takes no value: what follows it is a word again.
offers "effect Contrast --quiet" :files
"$cli" --complete rotate 90 --jobs >"$out/offered"
[[ ! -s $out/offered ]]

# The script, as bash-completion loads it: its functions expect the shell's
# everyday settings, so each check below stops the test itself.
set +eu +o pipefail
source /usr/share/bash-completion/bash_completion
source "$script"
# complete_line "WORDS": completes the last word of "dotsmith-cli WORDS".
complete_line() {
  COMP_LINE="$cli $1" COMP_POINT=$((${#cli} + 1 + ${#1}))
  read -r -a COMP_WORDS <<<"$COMP_LINE"
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _comp_dotsmith_cli
}
complete_line "rot"
[[ ${COMPREPLY[*]} == rotate ]] || exit 1
complete_line "effect Blur/G"
[[ ${COMPREPLY[*]} == 'Blur/Gaussian\ Blur' ]] || exit 1
complete_line "resample Lan"
[[ ${COMPREPLY[*]} == Lanczos3 ]] || exit 1
touch "$out/photo.jpg"
complete_line "rotate 90 $out/pho"
[[ ${COMPREPLY[*]} == "$out/photo.jpg" ]] || exit 1
echo ok
