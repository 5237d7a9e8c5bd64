#pragma once
#include <cstdint>
#include <functional>

namespace dotsmith {

// Runs work(firstRow, endRow) over the rows [0, rows) of a picture, split into
// one band per core when the picture is large enough to repay the threads.
// Every row is computed as a single pass would compute it, so callers give the
// same pixels whatever the number of threads; work that carries state from one
// row to the next must not use this.
void ForEachRowBand(int rows, int64_t bytesPerRow, const std::function<void(int, int)>& work);

// The number of bands ForEachRowBand splits such a picture into.
int RowBandCount(int rows, int64_t bytesPerRow);
// Runs work(firstRow, endRow) over [0, rows) split into that many bands (at
// most one per row), each but the first on a thread of its own.
void ForEachOfRowBands(int rows, int bands, const std::function<void(int, int)>& work);

// Caps the threads ForEachRowBand uses; 0 means one per core. Lets tests
// compare a threaded run with a single-threaded one.
void SetEffectThreads(int count);

}  // namespace dotsmith
