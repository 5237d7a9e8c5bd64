#!/usr/bin/env bash
# Runs every picture fuzzer for SECONDS each (default 300) on a corpus seeded
# with the test fixtures, and collects crashes in build/fuzz/crashes/.
# Usage: fuzz/run-all.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
fixtures=tests/data/formats
out=build/fuzz
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(bmp ico wmf jpg tga tif eps pcx rla sgi psd ppm cel pcd cut psp png gif webp avif heic jxl
  recognise presets recovery)

# The fixtures a reader takes, by the extensions it owns.
seeds_for() {
  case $1 in
    bmp) echo "bmp rle dib" ;; ico) echo ico ;; wmf) echo "wmf emf" ;; jpg) echo "jpg jpeg" ;;
    tga) echo "tga vda icb" ;; tif) echo "tif tiff fax" ;; eps) echo eps ;; pcx) echo "pcx pcc scr" ;;
    rla) echo rla ;; sgi) echo "sgi rgb rgba bw" ;; psd) echo "psd pdd" ;; ppm) echo "ppm pgm pbm" ;;
    cel) echo "cel pic" ;; pcd) echo pcd ;; cut) echo cut ;; psp) echo psp ;; png) echo png ;; gif) echo gif ;;
    recognise) echo "*" ;;
    presets) ;;  # text lines: the fuzzer starts from nothing
    recovery) ;;  # made below
  esac
}

# The longest input worth trying: a Photo CD base image lies 192 KiB into the
# file and takes 576 KiB, so shorter inputs never reach its pixels.
max_len_for() {
  case $1 in
    pcd) echo 1048576 ;; *) echo 65536 ;;
  esac
}

# Today's formats have no files in the tree: libvips makes their seeds from
# two of the PNG fixtures, lossy and lossless where the format has both.
make_seeds() {
  local target=$1 corpus=$2 saves
  case $target in
    webp) saves="lossy.webp lossless.webp[lossless]" ;; avif) saves="seed.avif" ;; heic) saves="seed.heic" ;;
    jxl) saves="lossy.jxl lossless.jxl[lossless]" ;;
    recovery)
      # A copy of "a.png", modified: the header, then a PNG fixture as the picture.
      { printf 'DOTSMITH RECOVERY 1\n\001\005\000\000\000a.png'; cat "$fixtures/pattern.png"; } >"$corpus/seed.recovery"
      return ;;
    *) return ;;
  esac
  for png in pattern pattern-alpha; do
    for save in $saves; do
      [[ -e $corpus/$png-${save%%\[*} ]] || vips copy "$fixtures/$png.png" "$corpus/$png-$save"
    done
  done
}

mkdir -p "$out/crashes" "$out/logs"
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  make_seeds "$target" "$corpus"
  for ext in $(seeds_for "$target"); do
    cp -n $fixtures/*."$ext" "$corpus/" 2>/dev/null || true
  done
  echo "== fuzz_$target for ${seconds}s"
  log="$out/logs/$target.log"
  "$out/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -max_len="$(max_len_for "$target")" -rss_limit_mb=2560 \
    -timeout=10 -artifact_prefix="$out/crashes/$target-" -print_final_stats=1 >"$log" 2>&1 || true
  grep -E "^#[0-9]+.*DONE|ERROR|SUMMARY" "$log" | tail -3
  # When the last new path came, as a share of the run: near 0 means it stopped finding any early.
  awk '/^#[0-9]+[ \t]+NEW/ { last = substr($1, 2) } /^#[0-9]+[ \t]+DONE/ { total = substr($1, 2) }
       END { if (total) printf "   last new path at run %d of %d (%.0f%%)\n", last, total, 100 * last / total }' "$log"
done
