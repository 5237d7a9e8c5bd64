#!/usr/bin/env bash
# Times a folder of 40 generated 2000 x 1500 JPEG photos converted to PNG, and
# scaled to half size as PNG, four ways side by side in one run: dotsmith-cli's
# many-file form with --jobs, a shell loop of single-file dotsmith-cli
# commands, libvips driven by GNU parallel, and ImageMagick's mogrify. Prints
# the medians, how much faster the many-file form is than the loop and how
# it stands to the fastest peer; then the peak memory of the many-file form
# beside that of one file's command.
#
#   scripts/install-deps build bench test && bench/compare-batch.sh
#
# RUNS (default 3), JOBS (default: every core) and BUILD (default
# build/release-bench, an optimised build) can be set in the environment.
# Hold the shared build lock while it runs.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-3}
jobs=${JOBS:-$(nproc)}
build=${BUILD:-build/release-bench}
cli=$(realpath -m "$build/src/cli/dotsmith-cli")
magick=/usr/bin/convert
work=$build/batch
photos=$work/photos
count=40

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOTSMITH_BENCH=ON >/dev/null
cmake --build "$build" --target dotsmith-cli >/dev/null

# Generated photos (fractal plasma, blurred a little as a lens would), never
# sample files from elsewhere.
if [[ $(ls "$photos"/*.jpg 2>/dev/null | wc -l) != "$count" ]]; then
  rm -rf "$photos" && mkdir -p "$photos"
  seq -w 1 "$count" | parallel --will-cite -j "$jobs" \
    "$magick" -seed {} -size 2000x1500 plasma:fractal -blur 0x2 -quality 90 "$photos/photo{}.jpg"
fi

export MAGICK_THREAD_LIMIT=$jobs
out=$work/out
# One job for hyperfine, run by the shell (a few milliseconds beside
# seconds); the folder's outputs are removed before each run.
job() { args+=(-n "$1" "$2"); }
args=()
for task in png half; do
  if [[ $task == png ]]; then
    ours="convert"
    vips="vips copy {} $out/{/.}.png"
    mogrify="mogrify -path $out -format png"
  else
    ours="resample Lanczos3 1000x750"
    vips="vips resize {} $out/{/.}.png 0.5 --kernel lanczos3"
    mogrify="mogrify -path $out -format png -filter Lanczos -resize 1000x750!"
  fi
  job "$task: dotsmith-cli --jobs $jobs" "$cli $ours $photos/*.jpg --out-dir $out --to png --jobs $jobs --quiet"
  job "$task: loop of dotsmith-cli" \
    "for f in $photos/*.jpg; do n=\${f##*/}; $cli $ours \$f $out/\${n%.jpg}.png; done"
  job "$task: vips + parallel -j $jobs" "parallel --will-cite -j $jobs $vips ::: $photos/*.jpg"
  job "$task: mogrify" "$mogrify $photos/*.jpg"
done
hyperfine --style none -w 1 -r "$runs" --prepare "rm -rf $out && mkdir -p $out" \
  --export-json "$work/times.json" "${args[@]}" >/dev/null 2>"$work/hyperfine.log" ||
  { cat "$work/hyperfine.log" >&2; exit 1; }

# Peak resident memory (kB) of the many-file form and of one file's command.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
rm -rf "$out" && mkdir -p "$out"
many=$(peak "$cli" convert "$photos"/*.jpg --out-dir "$out" --to png --jobs "$jobs" --quiet)
one=$(peak "$cli" convert "$photos/photo01.jpg" "$out/one.png")

python3 - "$work/times.json" "$many" "$one" "$jobs" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
many, one, jobs = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
median = {r["command"]: r["median"] for r in results}
for task in ("png", "half"):
    rows = {name.split(": ", 1)[1]: t for name, t in median.items() if name.startswith(task + ":")}
    ours = rows[f"dotsmith-cli --jobs {jobs}"]
    loop = rows["loop of dotsmith-cli"]
    peers = {name: t for name, t in rows.items() if "dotsmith" not in name}
    fastest = min(peers, key=peers.get)
    title = "JPEG to PNG" if task == "png" else "JPEG to half-size PNG"
    print(f"{title}, 40 photos of 2000 x 1500 (medians):")
    for name, t in rows.items():
        print(f"  {name:28s} {t:6.2f} s")
    print(f"  --jobs {jobs}: {loop / ours:.2f}x faster than the loop; "
          f"{ours / peers[fastest]:.2f}x the time of the fastest peer ({fastest})")
print(f"Peak memory: --jobs {jobs} on 40 files {many / 1024:.0f} MiB, one file {one / 1024:.0f} MiB "
      f"({many / one:.2f}x)")
PY
