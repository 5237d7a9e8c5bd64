#!/usr/bin/env bash
# Times a caption drawn on 40 generated 2000 x 1500 JPEG photos, written back
# as JPEG: dotsmith-cli's text command on the folder beside ImageMagick's
# mogrify -annotate with the same font, size, colour and corner, in one run.
# Prints the medians and the ratio.
#
#   scripts/install-deps build bench test && bench/compare-text.sh
#
# RUNS (default 3), JOBS (default: every core) and BUILD (default
# build/release-bench) can be set in the environment. Hold the shared build
# lock while it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-3}
jobs=${JOBS:-$(nproc)}
build=${BUILD:-build/release-bench}
cli=$(realpath -m "$build/src/cli/dotsmith-cli")
work=$build/text-batch
photos=$work/photos
count=40

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOTSMITH_BENCH=ON >/dev/null
cmake --build "$build" --target dotsmith-cli >/dev/null

if [[ $(ls "$photos"/*.jpg 2>/dev/null | wc -l) != "$count" ]]; then
  rm -rf "$photos" && mkdir -p "$photos"
  seq -w 1 "$count" | parallel --will-cite -j "$jobs" \
    convert -seed {} -size 2000x1500 plasma:fractal -blur 0x2 -quality 90 "$photos/photo{}.jpg"
fi

export MAGICK_THREAD_LIMIT=$jobs
out=$work/out
caption="Dotsmith 2026"
font=$(fc-match -f '%{file}' "DejaVu Sans")
hyperfine --style none -w 1 -r "$runs" --prepare "rm -rf $out && mkdir -p $out" \
  --export-json "$work/times.json" \
  -n "dotsmith-cli text --jobs $jobs" \
  "$cli text '$caption' $photos/*.jpg --size 36 --colour white --gravity south-east --margin 16 --out-dir $out --jobs $jobs --quality 90 --quiet" \
  -n "mogrify -annotate" \
  "mogrify -path $out -quality 90 -font $font -pointsize 36 -fill white -gravity south-east -annotate +16+16 '$caption' $photos/*.jpg" \
  >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }

python3 - "$work/times.json" <<'PY'
import json, sys
median = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for name, t in median.items():
    print(f"  {name:32s} {t:6.2f} s")
ours = next(t for name, t in median.items() if name.startswith("dotsmith"))
print(f"  dotsmith-cli takes {ours / median['mogrify -annotate']:.2f}x the time of mogrify")
PY
