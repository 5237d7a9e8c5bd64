"""Prints the table of bench/compare-peers.sh.

Arguments: the commands' medians (name, effects_bench case, tool, seconds per
line, tab-separated), effects_bench's JSON output, the thread count.
"""
import json
import sys
from collections import OrderedDict

SOURCE_MEGAPIXELS = 12.0
COPY = "copy (read and write)"


def cell(ms):
    return f"{ms:.0f} ms ({SOURCE_MEGAPIXELS / (ms / 1000):.0f} MP/s)" if ms > 0 else "-"


def main(results_path, memory_path, threads):
    medians = [b for b in json.load(open(memory_path))["benchmarks"] if b.get("aggregate_name") == "median"]
    memory = {b["run_name"]: b["real_time"] for b in medians}
    megapixels = {b["run_name"]: b.get("items_per_second", 0) / 1e6 for b in medians}
    rows = OrderedDict()
    for line in open(results_path):
        name, case, tool, seconds = line.rstrip("\n").split("\t")
        rows.setdefault(name, {"case": case})[tool] = float(seconds) * 1000
    copy = rows.pop(COPY)

    print(f"Medians, {threads} threads, 4000 x 3000 source; MP/s = source megapixels per second.")
    print("A peer's work is its command's time less its own copy of the picture "
          f"(ImageMagick {copy['ImageMagick']:.0f} ms, libvips {copy['libvips']:.0f} ms; "
          f"Dotsmith's command line copies it in {copy['Dotsmith']:.0f} ms).\n")
    print("| operation | Dotsmith in memory | Dotsmith command | ImageMagick work | libvips work |")
    print("|---|---|---|---|---|")
    for name, times in rows.items():
        peers = [cell(times[t] - copy[t]) if t in times else "" for t in ("ImageMagick", "libvips")]
        print(f"| {name} | {cell(memory.get(times['case'], 0.0))} | {times['Dotsmith']:.0f} ms | "
              + " | ".join(peers) + " |")

    print("\nDotsmith in memory, every case of effects_bench (medians):")
    for name, ms in memory.items():
        print(f"  {name:<45} {ms:8.2f} ms {megapixels[name]:8.1f} MP/s")


if __name__ == "__main__":
    main(*sys.argv[1:4])
