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

// Caps the threads ForEachRowBand uses; 0 means one per core. Lets tests
// compare a threaded run with a single-threaded one.
void SetEffectThreads(int count);

}  // namespace dotsmith
