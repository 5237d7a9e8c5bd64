/*
 * Runs a work function over bands of a picture's rows: the band count comes from the total bytes
 * over a minimum per band, capped by the thread count and the row count. The first band runs on
 * the calling thread and the others on async tasks, all awaited before returning.
 */
#include "effects/RowBands.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace dotsmith {

namespace {

// Below this much work per band, starting a thread costs more than it saves
// (the canvas's brushes run effects on small squares at every pointer move).
constexpr int64_t kMinBytesPerBand = 256 * 1024;

// A process-wide cap on threads; 0 means one per hardware thread.
std::atomic<int> gThreadLimit{0};

int ThreadCount() {
    const int limit = gThreadLimit.load();
    if (limit > 0) return limit;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

}  // namespace

void SetEffectThreads(int count) { gThreadLimit.store(std::max(count, 0)); }

int RowBandCount(int rows, int64_t bytesPerRow) {
    const int64_t totalBytes = int64_t(std::max(rows, 0)) * std::max<int64_t>(bytesPerRow, 1);
    // Example: 1000 rows of 3000 bytes make 3,000,000 / 262,144 = 11, which 8 threads cap at 8
    // bands.
    return int(std::clamp<int64_t>(totalBytes / kMinBytesPerBand, 1, std::max(1, std::min(ThreadCount(), rows))));
}

void ForEachRowBand(int rows, int64_t bytesPerRow, const std::function<void(int, int)>& work) {
    ForEachOfRowBands(rows, RowBandCount(rows, bytesPerRow), work);
}

void ForEachOfRowBands(int rows, int bands, const std::function<void(int, int)>& work) {
    if (rows <= 0) return;
    bands = std::clamp(bands, 1, rows);
    if (bands == 1) {
        work(0, rows);
        return;
    }
    std::vector<std::future<void>> others;
    // The 64-bit product keeps rows * band from overflowing; 10 rows in 3 bands start at 0, 3 and
    // 6, ending at 10.
    const auto bandStart = [&](int band) { return int(int64_t(rows) * band / bands); };
    for (int band = 1; band < bands; ++band) {
        others.push_back(std::async(std::launch::async, work, bandStart(band), bandStart(band + 1)));
    }
    work(0, bandStart(1));
    // get() waits for each task and rethrows any exception it threw, such as the bad_alloc that
    // Resample catches.
    for (auto& other : others) other.get();
}

}  // namespace dotsmith
