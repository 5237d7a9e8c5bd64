// What the program keeps of a large picture once it is gone: load a
// 48-megapixel picture, make a new 250 x 250 painting, clear the undo
// history, and compare the resident memory with what it was before the load.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BenchPictures.h"
#include "canvas/History.h"
#include "formats/registry/FileIO.h"
#include "formats/classic/Png.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith {
namespace {

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGE_SIZE)) / (1 << 20);
}

// An 8000 x 6000 photo-like picture in a PNG file at path.
std::string WriteLargePicture(const std::string& path) {
    const Bitmap picture = StripedBytes(8000, 6000);
    AtomicFile out(path);
    WritePng(picture, out, PngSettings{.compressionLevel = kFastestPngLevel});
    out.Commit();
    return path;
}

struct TemporaryFile {
    std::string path;
    ~TemporaryFile() { std::remove(path.c_str()); }
};

// Made once, removed when the program ends.
const std::string& LargePictureFile() {
    static const TemporaryFile file{
        WriteLargePicture((std::filesystem::temp_directory_path() / "dotsmith-memory-bench.png").string())};
    return file.path;
}

void BM_LoadLargeThenNewAndClearHistory(benchmark::State& state) {
    const std::string& file = LargePictureFile();
    double before = 0, loaded = 0, after = 0;
    for (auto _ : state) {
        before = ResidentMiB();
        Bitmap painting(250, 250);
        History history;
        history.Reset(painting, "New Painting");
        painting = LoadPictureFile(file);
        history.Record(painting, file);
        loaded = ResidentMiB();
        painting = Bitmap(250, 250);  // New
        history.Record(painting, "New Painting");
        history.Reset(painting, "New Painting");  // the history cleared
        after = ResidentMiB();
    }
    state.counters["before_MiB"] = before;
    state.counters["loaded_MiB"] = loaded;
    state.counters["after_MiB"] = after;
    state.counters["kept_MiB"] = after - before;
}
BENCHMARK(BM_LoadLargeThenNewAndClearHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

// The load alone, as the window's reader does it.
void BM_LoadLargePicture(benchmark::State& state) {
    const std::string& file = LargePictureFile();
    for (auto _ : state) benchmark::DoNotOptimize(LoadPictureFile(file));
}
BENCHMARK(BM_LoadLargePicture)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace dotsmith
