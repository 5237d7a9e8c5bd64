#pragma once
#include <cstddef>

namespace dotsmith {

// How AllocatePictureMemory (Bitmap.h) keeps large pictures: each block is
// mapped on its own, in pages of 2 MiB where the system has them, so that
// freeing it can give it back to the system at once.
//
// A freed block is kept for the next picture of the same size as long as the
// kept blocks hold no more bytes than the live ones: an effect preview or an
// undo step on a large painting reuses memory that is already faulted in,
// while a session that moves on to a small painting returns the rest.
// Blocks below a few megabytes come from the ordinary heap. Thread-safe.

// Bytes of large blocks in use, and freed ones kept for reuse.
struct PictureMemoryUse {
    size_t live = 0;
    size_t kept = 0;
};
PictureMemoryUse PictureMemoryInUse();

}  // namespace dotsmith
