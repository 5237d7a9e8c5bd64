#!/usr/bin/env bash
# Runs Dotsmith's resampler and effects beside ImageMagick and libvips on one
# 4000 x 3000 picture, each tool from its own command line with the same
# number of threads, and prints the median times as a table. Every tool also
# copies the picture once without changing it (read and write only); a
# command's "work" is its time less that copy. Dotsmith's own figures come
# from its in-memory benchmark, since its command line spends most of its
# time reading and writing the picture.
#
#   scripts/install-deps build bench && bench/compare-peers.sh
#
# RUNS (default 7), THREADS (default: every core) and BUILD (default
# build/bench) can be set in the environment.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-7}
threads=${THREADS:-$(nproc)}
build=${BUILD:-build/bench}
work=$build/peers
mkdir -p "$work"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOTSMITH_TESTS=OFF -DDOTSMITH_UI=OFF \
  -DDOTSMITH_BENCH=ON >/dev/null
cmake --build "$build" --target dotsmith-cli effects_bench >/dev/null

dotsmith=$build/src/cli/dotsmith-cli
magick=$(command -v magick || command -v convert-im6.q16 || command -v convert)
vips=$(command -v vips)
export MAGICK_THREAD_LIMIT=$threads OMP_NUM_THREADS=$threads VIPS_CONCURRENCY=$threads

photo=$work/photo.ppm
[[ -s $photo ]] || "$magick" -size 4000x3000 -seed 1 plasma:fractal -depth 8 "$photo"

# One row of the table: its name, the matching case of effects_bench (or -),
# then "tool=command" for each tool.
rows=()
row() { rows+=("$(printf '%s\t' "$@")"); }

row "copy (read and write)" - \
  "Dotsmith=$dotsmith convert $photo $work/d.ppm" \
  "ImageMagick=$magick $photo $work/m.ppm" \
  "libvips=$vips copy $photo $work/v.ppm"
for kernel in Mitchell:Mitchell:mitchell Lanczos3:Lanczos:lanczos3; do
  IFS=: read -r ours theirs vipsName <<<"$kernel"
  for size in 2000x1500:0.5:Half 6000x4500:1.5:OneAndAHalf; do
    IFS=: read -r pixels scale case <<<"$size"
    row "Resample $ours to $pixels" "BM_Resample/$ours$case/real_time" \
      "Dotsmith=$dotsmith resample $ours $pixels $photo $work/d.ppm" \
      "ImageMagick=$magick $photo -filter $theirs -resize $pixels! $work/m.ppm" \
      "libvips=$vips resize $photo $work/v.ppm $scale --kernel $vipsName"
  done
done
# Gaussian Blur (effect 3) at 20 is 21 four-tap blurs 3 pixels apart: a
# spread of about 14 pixels; Split Blur (effect 4) at 3 spreads about 3.
row "Gaussian Blur 20 / blur 14" InPlace/GaussianBlur20/real_time \
  "Dotsmith=$dotsmith effect 3 $photo $work/d.ppm --ebar 20" \
  "ImageMagick=$magick $photo -blur 0x14 $work/m.ppm" \
  "libvips=$vips gaussblur $photo $work/v.ppm 14"
row "Split Blur 3 / blur 3" InPlace/SplitBlur3/real_time \
  "Dotsmith=$dotsmith effect 4 $photo $work/d.ppm --ebar 3" \
  "ImageMagick=$magick $photo -blur 0x3 $work/m.ppm" \
  "libvips=$vips gaussblur $photo $work/v.ppm 3"
row "Mosaic 15 / -scale down and up" InPlace/Mosaic15/real_time \
  "Dotsmith=$dotsmith effect Mosaic $photo $work/d.ppm --ebar 15" \
  "ImageMagick=$magick $photo -scale 267x200 -scale 4000x3000! $work/m.ppm"
row "Emboss / -emboss 1" InPlace/Emboss/real_time \
  "Dotsmith=$dotsmith effect Emboss $photo $work/d.ppm" \
  "ImageMagick=$magick $photo -emboss 1 $work/m.ppm"
# The distortions beside their nearest peers: a swirl, an implosion (a lens
# that pulls the middle in) and a turn by any angle about the centre.
row "Twist 10 / -swirl 360" IntoCopy/Twist10/real_time \
  "Dotsmith=$dotsmith effect Twist $photo $work/d.ppm --ebar 10" \
  "ImageMagick=$magick $photo -swirl 360 $work/m.ppm"
row "Fisheye 60 / -implode 0.5" IntoCopy/Fisheye60/real_time \
  "Dotsmith=$dotsmith effect Fisheye $photo $work/d.ppm --ebar 60" \
  "ImageMagick=$magick $photo -implode 0.5 $work/m.ppm"
row "Rotate 33 / -rotate 33 / similarity" IntoCopy/Rotate33/real_time \
  "Dotsmith=$dotsmith effect Rotate $photo $work/d.ppm --ebar 33" \
  "ImageMagick=$magick $photo -rotate 33 $work/m.ppm" \
  "libvips=$vips similarity $photo $work/v.ppm --angle 33"

"$build/bench/effects_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_min_time=0.3 --benchmark_format=json --benchmark_out="$work/memory.json" >/dev/null

results=$work/results.tsv
: >"$results"
for line in "${rows[@]}"; do
  IFS=$'\t' read -r -a fields <<<"$line"
  for entry in "${fields[@]:2}"; do
    # hyperfine's notes on outliers go to a log, shown only when a command fails.
    if ! hyperfine --style none -N -w 1 -r "$runs" --export-json "$work/run.json" "${entry#*=}" \
      >/dev/null 2>"$work/hyperfine.log"; then
      cat "$work/hyperfine.log" >&2
      exit 1
    fi
    median=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' \
      "$work/run.json")
    printf '%s\t%s\t%s\t%s\n' "${fields[0]}" "${fields[1]}" "${entry%%=*}" "$median" >>"$results"
  done
done

python3 bench/peer-table.py "$results" "$work/memory.json" "$threads"
