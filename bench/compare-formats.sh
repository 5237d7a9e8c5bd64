#!/usr/bin/env bash
# Times dotsmith-cli convert against ImageMagick's convert on a 4000 x 3000
# photo-like picture: JPEG and PNG in, PNG and GIF out; then the peak memory
# of each of our runs. Needs an optimised build (build/bench, see README),
# hyperfine and ImageMagick. Hold the shared build lock while it runs.
# Usage: bench/compare-formats.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
cli=build/bench/src/cli/dotsmith-cli
magick=/usr/bin/convert
work=build/bench/formats
mkdir -p "$work"

# A generated picture (fractal plasma, blurred a little like a lens would),
# never a sample file from elsewhere.
if [[ ! -e $work/photo.png ]]; then
  $magick -seed 7 -size 4000x3000 plasma:fractal -blur 0x2 -depth 8 "$work/photo.ppm"
  $magick "$work/photo.ppm" -quality 90 "$work/photo.jpg"
  $magick "$work/photo.ppm" "$work/photo.png"
fi

for job in "jpg png" "png png" "jpg gif" "png gif"; do
  read -r from to <<<"$job"
  hyperfine --style basic --warmup 1 --runs "$runs" --export-markdown "$work/$from-to-$to.md" \
    -n "dotsmith $from->$to" "$cli convert $work/photo.$from $work/ours.$to" \
    -n "imagemagick $from->$to" "$magick $work/photo.$from $work/theirs.$to" | grep -E "Time|±|faster"
done

picture=$((4000 * 3000 * 3))
echo
echo "Peak memory of dotsmith-cli (the decoded picture is $((picture / 1048576)) MiB):"
for job in "jpg png" "png png" "jpg gif" "png gif"; do
  read -r from to <<<"$job"
  kib=$(/usr/bin/time -f %M "$cli" convert "$work/photo.$from" "$work/ours.$to" 2>&1 >/dev/null | tail -1)
  extra=$((kib * 1024 - picture))
  printf '  %s -> %s: %d MiB peak, %.2f x the picture beyond it\n' "$from" "$to" $((kib / 1024)) \
    "$(echo "$extra / $picture" | bc -l)"
done
